#pragma once
// A real X server of the test's own (Xvfb on a free display), with the window manager openbox
// when asked, and xdotool to find windows and give them mouse and keyboard input as a user
// would (xwininfo and xprop read window geometry). Programs started through it run on that display
// with Qt's X platform.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace velmora::testing {

class XSession {
public:
    struct Geometry {
        int left = 0, top = 0, width = 0, height = 0;
        int right() const { return left + width; }
        int bottom() const { return top + height; }
    };

    // Starts the server with a screen of `width` × `height`; throws when it does not start.
    explicit XSession(bool withWindowManager, int width = 1280, int height = 1024) {
        // A display number drawn at random, not the lowest free one the server would pick: a server
        // of a parallel test that is shutting down frees its number before it unlinks its socket,
        // and a new server on that number would lose its socket to the old one's last unlink.
        std::string failure = "Xvfb does not start (is it installed?)";
        for (int attempt = 0; attempt < kServerAttempts; ++attempt) {
            if (!StartServer(QRandomGenerator::global()->bounded(kFirstDisplay, kLastDisplay), width, height)) continue;
            if (!withWindowManager) return;
            const std::optional<std::string> windowManagerFailure = StartWindowManager();
            if (!windowManagerFailure) return;
            // A window manager that gave up on this server gets a new one; one that hangs does not.
            failure = *windowManagerFailure;
            const bool gaveUp = windowManager_.state() == QProcess::NotRunning;
            Stop();
            if (!gaveUp) break;
        }
        throw std::runtime_error(failure);
    }
    ~XSession() { Stop(); }
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const QString& Display() const { return display_; }

    // The environment of a program on this display: Qt on X, nothing of the caller's display.
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("XAUTHORITY"));
        return environment;
    }

    // Runs xdotool with `arguments`; its standard output, or nothing when it failed.
    std::optional<QString> Xdotool(const QStringList& arguments, int timeoutMs = kStartMs) const {
        return Run(QStringLiteral("xdotool"), arguments, timeoutMs);
    }

    // The visible window whose title is exactly `title`, once it is mapped (waits for it).
    // xdotool's search dies of an X error when a window it is looking at is destroyed meanwhile
    // (a starting program makes and drops windows of its own), so a failed search is run again
    // until the time is up.
    // `why`, when given, receives what the last search said.
    std::optional<QString> WaitForWindow(const QString& title, QString* why = nullptr) const {
        const QDeadlineTimer deadline(kWindowMs);
        do {
            const std::optional<QString> found =
                Run(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("^") + title + QStringLiteral("$")},
                    static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)), why);
            if (found && !found->trimmed().isEmpty()) {
                return found->split(QLatin1Char('\n'), Qt::SkipEmptyParts).constFirst();
            }
            QThread::msleep(kSearchRetryMs);
        } while (!deadline.hasExpired());
        return std::nullopt;
    }

    // Clicks the left button at (x, y) inside the window's client area.
    bool Click(const QString& window, int x, int y) const {
        return Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), window,
                        QString::number(x), QString::number(y), QStringLiteral("click"), QStringLiteral("1")})
            .has_value();
    }

    // Makes the window active and presses `keys` (xdotool's names, e.g. "alt+F4").
    bool PressKeys(const QString& window, const QString& keys) const {
        return Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}).has_value() &&
               Xdotool({QStringLiteral("key"), keys}).has_value();
    }

    // The client area of the window in screen coordinates (xwininfo's absolute corner: xdotool's
    // own position of a framed window counts the frame twice).
    std::optional<Geometry> ClientGeometry(const QString& window) const { return WindowGeometry(window, false); }

    // The outer geometry of a top-level window as the window manager framed it: the window's
    // ancestor just below the root (the frame window), with its border; the window itself when
    // nothing reparented it.
    std::optional<Geometry> FrameGeometry(const QString& window) const {
        QString outer = window;
        for (int depth = 0; depth < kDeepestFrame; ++depth) {
            const std::optional<QString> tree =
                Run(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), outer});
            if (!tree) return std::nullopt;
            const std::optional<QString> parent = Field(*tree, "Parent window id:");
            if (!parent) return std::nullopt;
            if (parent->contains(QLatin1String("(the root window)"))) return WindowGeometry(outer, true);
            outer = parent->section(QLatin1Char(' '), 0, 0);
        }
        return std::nullopt;
    }

    // The work area the window manager announces (_NET_WORKAREA of the first desktop).
    std::optional<Geometry> WorkArea() const {
        const std::optional<QString> text =
            Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
        if (!text || !text->contains(QLatin1Char('='))) return std::nullopt;
        const QStringList values = text->section(QLatin1Char('='), 1).split(QLatin1Char(','));
        if (values.size() < 4) return std::nullopt;
        int numbers[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            numbers[i] = values[i].trimmed().toInt(&ok);
            if (!ok) return std::nullopt;
        }
        return Geometry{numbers[0], numbers[1], numbers[2], numbers[3]};
    }

    // Runs `program` on this display with `arguments`; its standard output, or nothing when it
    // did not finish with status 0 within `timeoutMs` (then `why`, when given, says how it ended).
    std::optional<QString> Run(const QString& program, const QStringList& arguments, int timeoutMs = kStartMs,
                               QString* why = nullptr) const {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(program, arguments);
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            if (why) *why = program + QStringLiteral(" did not finish within %1 ms").arg(timeoutMs);
            return std::nullopt;
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            if (why) {
                *why = program + QStringLiteral(" ended with status %1: ").arg(process.exitCode()) +
                       QString::fromUtf8(process.readAllStandardError()).trimmed();
            }
            return std::nullopt;
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static constexpr int kStartMs = 20000;
    static constexpr int kWindowMs = 60000;

private:
    // Display numbers are drawn from [kFirstDisplay, kLastDisplay), clear of a desktop's own.
    static constexpr int kFirstDisplay = 100;
    static constexpr int kLastDisplay = 30000;
    static constexpr int kServerAttempts = 8;
    // Frame windows nest no deeper than this below the root.
    static constexpr int kDeepestFrame = 8;
    // The pause before a window search that failed is run again.
    static constexpr int kSearchRetryMs = 100;

    // The text after `label` on the first line of xwininfo's output that starts with it.
    static std::optional<QString> Field(const QString& text, const char* label) {
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(QLatin1String(label))) {
                return trimmed.mid(static_cast<qsizetype>(qstrlen(label))).trimmed();
            }
        }
        return std::nullopt;
    }

    // The window's absolute corner and size, with its border on every side when `withBorder`.
    std::optional<Geometry> WindowGeometry(const QString& window, bool withBorder) const {
        const std::optional<QString> text = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        if (!text) return std::nullopt;
        const char* const labels[] = {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:",
                                      "Border width:"};
        int values[5];
        for (int i = 0; i < 5; ++i) {
            const std::optional<QString> field = Field(*text, labels[i]);
            bool ok = false;
            values[i] = field ? field->toInt(&ok) : 0;
            if (!ok) return std::nullopt;
        }
        // xwininfo's absolute corner is inside the border.
        const int border = withBorder ? values[4] : 0;
        return Geometry{values[0] - border, values[1] - border, values[2] + 2 * border, values[3] + 2 * border};
    }

    // Starts the server on display `number`; false when the number is taken or the server does
    // not start.
    bool StartServer(int number, int width, int height) {
        server_.setProgram(QStringLiteral("Xvfb"));
        // With -displayfd the server writes the number to our pipe once it accepts clients.
        // -noreset: a server resets when its last client leaves, and a client connecting during
        // the reset is turned away; between two short xprop or xdotool runs that was the window
        // manager or the program under test.
        server_.setArguments({QStringLiteral(":%1").arg(number), QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                              QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("%1x%2x24").arg(width).arg(height)});
        server_.setProcessChannelMode(QProcess::SeparateChannels);
        server_.start();
        if (!server_.waitForStarted(kStartMs)) return false;
        QByteArray written;
        while (!written.contains('\n')) {
            if (!server_.waitForReadyRead(kStartMs)) {
                // Gone (its number was taken) or silent: make way for the next attempt.
                Stop();
                return false;
            }
            written += server_.readAllStandardOutput();
        }
        display_ = QStringLiteral(":") + QString::fromLatin1(written.trimmed());
        return true;
    }

    // Starts openbox on the server; what went wrong when it does not take the screen.
    std::optional<std::string> StartWindowManager() {
        windowManager_.setProcessEnvironment(Environment());
        windowManager_.start(QStringLiteral("openbox"), {});
        if (!windowManager_.waitForStarted(kStartMs)) return "openbox does not start (is it installed?)";
        // openbox has finished starting once it announces the work area on the root window.
        const QDeadlineTimer deadline(kWindowMs);
        while (!deadline.hasExpired()) {
            const std::optional<QString> root =
                Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
            if (root && root->contains(QLatin1Char('='))) return std::nullopt;
            if (windowManager_.waitForFinished(50)) break;
        }
        return "openbox did not take the screen: " + windowManager_.readAllStandardError().trimmed().toStdString();
    }

    // Ends the window manager, then the server.
    void Stop() {
        for (QProcess* process : {&windowManager_, &server_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(kStartMs)) {
                process->kill();
                process->waitForFinished();
            }
        }
        display_.clear();
    }

    QProcess server_;
    QProcess windowManager_;
    QString display_;
};

}  // namespace velmora::testing
