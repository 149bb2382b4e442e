#include "preset_reader.h"

#include "preset_encoding.h"
#include "preset_fields.h"

namespace pakuro {
namespace {

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Splits decoded file text into fields, one at a time.
class FieldScanner {
public:
    explicit FieldScanner(QStringView text) : text_(text) {}

    // The next field, or nothing when the text has no more.
    std::optional<QString> next()
    {
        skipSpaces();
        if (atEnd())
            return std::nullopt;
        if (peek() == QLatin1Char('"'))
            return quoted();
        return unquoted();
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    QChar peek() const { return text_[pos_]; }

    void skipSpaces()
    {
        while (!atEnd() && (peek() == QLatin1Char(' ') || peek() == QLatin1Char('\t')))
            ++pos_;
    }

    // One comma or one line end (CR LF, CR or LF), if one is next.
    void skipDelimiter()
    {
        if (atEnd())
            return;
        if (peek() == QLatin1Char(',') || peek() == QLatin1Char('\n')) {
            ++pos_;
        } else if (peek() == QLatin1Char('\r')) {
            ++pos_;
            if (!atEnd() && peek() == QLatin1Char('\n'))
                ++pos_;
        }
    }

    QString quoted()
    {
        const qsizetype start = pos_ + 1;
        qsizetype close = text_.indexOf(QLatin1Char('"'), start);
        if (close < 0)
            close = text_.size(); // an unclosed quote runs to the end of the file
        pos_ = qMin(close + 1, text_.size());
        skipSpaces();
        skipDelimiter();
        return text_.sliced(start, close - start).toString();
    }

    QString unquoted()
    {
        const qsizetype start = pos_;
        while (!atEnd() && peek() != QLatin1Char(',') && !isLineEnd(peek()))
            ++pos_;
        qsizetype end = pos_;
        while (end > start && (text_[end - 1] == QLatin1Char(' ') || text_[end - 1] == QLatin1Char('\t')))
            --end;
        skipDelimiter();
        return text_.sliced(start, end - start).toString();
    }

    QStringView text_;
    qsizetype pos_ = 0;
};

bool mustBeNumber(PresetReader reader, int field)
{
    // The preview flag is taken as it stands by every reader.
    return reader != PresetReader::Reload && !isTextField(field) && field != kPreviewField;
}

} // namespace

int fieldCount(PresetReader reader)
{
    return reader == PresetReader::SlotSelection ? kPreviewField - 1 : kRecordFields;
}

PresetFields readPresetFields(const QByteArray &file, PresetReader reader, const QString &path)
{
    const QString text = decodePresetText(file);
    FieldScanner scanner(text);
    PresetFields result;
    for (int field = 1; field <= fieldCount(reader); ++field) {
        std::optional<QString> value = scanner.next();
        if (!value) {
            result.failure = fieldError(err::PastEndOfFile, path, field);
            break;
        }
        if (mustBeNumber(reader, field)) {
            try {
                integerValue(*value, path, field);
            } catch (const ProgramError &failure) {
                result.failure = failure;
                break;
            }
        }
        result.values.append(std::move(*value));
    }
    return result;
}

} // namespace pakuro
