#pragma once
// Task lists are written in Shift-JIS: a character it cannot hold would come back as "?". The
// editors refuse such text before it becomes a question, naming the character, and, where a
// Shift-JIS character or a name says the same (an input method offers radicals such as 亻 that
// Shift-JIS lacks), what to write instead.
#include <QString>
#include <QStringList>

namespace velmora::lessons {

// What a teacher may write in place of a character Shift-JIS cannot hold; empty when nothing
// says the same.
QStringList SavableStandIns(char32_t character);

// Empty when a list file can hold every character of `text`; else the message that refuses it,
// naming each character once and quoting the beginning of `text`.
QString UnsavableTextMessage(const QString& text);

}  // namespace velmora::lessons
