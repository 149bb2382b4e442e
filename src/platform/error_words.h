#pragma once

#include "program_error.h"

#include <QString>

namespace pakuro {

// The words for errors, made where an error is shown: one table per
// language, for both programs. The window always speaks Japanese; the
// command line speaks the language of its locale.
enum class Language { English, Japanese };

// Japanese under a Japanese locale (LANG=ja_JP.UTF-8), otherwise English.
Language languageOfLocale();

// The meaning of an error number, e.g. 61 → "The disk is full." /
// "ディスクの空き容量が不足しています。".
QString errorMeaning(int number, Language language);

// What the detail says, or empty text when the number says it all.
QString detailText(const ProgramError &error, Language language);

// "<meaning> (error N)\n<path>\n<detail>", the lines that are empty left out
// (a reason without a number is its detail alone). showPath, when given,
// makes the path (and words from elsewhere, which may quote it) fit to be
// shown where the text goes: names can hold anything.
using ShowPath = QString (*)(const QString &);
QString errorText(const ProgramError &error, Language language, ShowPath showPath = nullptr);

// A stable word for scripts and logs, the same in every language:
// "disk-full", "copy-differs", "changed-after-read", …
QString reasonWord(const ProgramError &error);

// The symbolic name of an errno value ("ENOSPC"), or empty text.
QString errnoName(int errnoValue);

} // namespace pakuro
