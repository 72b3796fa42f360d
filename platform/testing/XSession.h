#pragma once
// A real X server of the test's own (Xvfb on a free display), with the window manager openbox
// when asked, and xdotool to find windows and give them mouse and keyboard input as a user
// would (xwininfo and xprop read window geometry). Programs started through it run on that display
// with Qt's X platform.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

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
        server_.setProgram(QStringLiteral("Xvfb"));
        // The server picks a free display itself and writes its number to our pipe.
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("%1x%2x24").arg(width).arg(height)});
        server_.setProcessChannelMode(QProcess::SeparateChannels);
        server_.start();
        if (!server_.waitForStarted(kStartMs)) throw std::runtime_error("Xvfb does not start (is it installed?)");
        QByteArray number;
        while (!number.contains('\n')) {
            if (!server_.waitForReadyRead(kStartMs)) throw std::runtime_error("Xvfb gave no display number");
            number += server_.readAllStandardOutput();
        }
        display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        if (withWindowManager) StartWindowManager();
    }
    ~XSession() {
        for (QProcess* process : {&windowManager_, &server_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(kStartMs)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }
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
    std::optional<QString> WaitForWindow(const QString& title) const {
        const std::optional<QString> found =
            Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("^") + title + QStringLiteral("$")},
                    kWindowMs);
        if (!found || found->trimmed().isEmpty()) return std::nullopt;
        return found->split(QLatin1Char('\n'), Qt::SkipEmptyParts).constFirst();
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
    std::optional<Geometry> ClientGeometry(const QString& window) const {
        const std::optional<QString> text = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        if (!text) return std::nullopt;
        Geometry geometry;
        int found = 0;
        const auto take = [&](const QString& line, const char* label, int& value) {
            const QString trimmed = line.trimmed();
            if (!trimmed.startsWith(QLatin1String(label))) return;
            value = trimmed.mid(static_cast<qsizetype>(qstrlen(label))).trimmed().toInt();
            ++found;
        };
        for (const QString& line : text->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            take(line, "Absolute upper-left X:", geometry.left);
            take(line, "Absolute upper-left Y:", geometry.top);
            take(line, "Width:", geometry.width);
            take(line, "Height:", geometry.height);
        }
        if (found != 4) return std::nullopt;
        return geometry;
    }

    // Runs `program` on this display with `arguments`; its standard output, or nothing when it
    // did not finish with status 0 within `timeoutMs`.
    std::optional<QString> Run(const QString& program, const QStringList& arguments, int timeoutMs = kStartMs) const {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(program, arguments);
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            return std::nullopt;
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static constexpr int kStartMs = 20000;
    static constexpr int kWindowMs = 60000;

private:
    void StartWindowManager() {
        windowManager_.setProcessEnvironment(Environment());
        windowManager_.start(QStringLiteral("openbox"), {});
        if (!windowManager_.waitForStarted(kStartMs)) throw std::runtime_error("openbox does not start (is it installed?)");
        // openbox has finished starting once it announces the work area on the root window.
        const QDeadlineTimer deadline(kWindowMs);
        while (!deadline.hasExpired()) {
            const std::optional<QString> root =
                Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
            if (root && root->contains(QLatin1Char('='))) return;
            if (windowManager_.waitForFinished(50)) break;
        }
        throw std::runtime_error("openbox did not take the screen");
    }

    QProcess server_;
    QProcess windowManager_;
    QString display_;
};

}  // namespace velmora::testing
