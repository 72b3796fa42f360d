#pragma once
// The line model of the class library's string lists, as controls expose their lines
// and items: Text joins every line with CR LF behind it; setting Text splits at CR LF,
// LF or CR, and a final line break adds no empty line.
#include <QString>
#include <QStringList>

namespace velmora::ui {

class TStrings {
public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    virtual QString Get(int index) const = 0;
    virtual void Put(int index, const QString& text) = 0;
    virtual void Insert(int index, const QString& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    QString operator[](int index) const { return Get(index); }
    int Add(const QString& text);
    int IndexOf(const QString& text) const;
    QString Text() const;
    void SetText(const QString& text);
    QStringList ToStringList() const;
    // Replaces every line; controls override it to update once.
    virtual void Assign(const QStringList& lines);

    static QStringList SplitLines(const QString& text);
};

}  // namespace velmora::ui
