// The slot file format: what the writer produces, what each of the three
// readers gives back, and where each of them stops on a damaged file.

#include "preset_fields.h"
#include "preset_reader.h"
#include "preset_record.h"
#include "preset_samples.h"
#include "slot_file_io.h"
#include "slot_files.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <optional>

using namespace pakuro;

namespace {

// Only handed to the readers and checks so that their failures can carry it; no file is read at
// this path.
const QString kPath = QStringLiteral("/program/vemli1.ini");
// The order counts: the number and kept columns of the damaged-file table are indexed in this
// order.
const PresetReader kReaders[] = {PresetReader::Startup, PresetReader::SlotSelection, PresetReader::Reload};

const char *readerName(PresetReader reader)
{
    switch (reader) {
    case PresetReader::Startup: return "startup";
    case PresetReader::SlotSelection: return "slot selection";
    case PresetReader::Reload: return "reload";
    }
    return "?";
}

// The example record: source A:\, destination D:\photo\, folder trip,
// pattern img###, flags 0, 1, 0, 1, 0, 1.
TransferSettings example()
{
    return presetOf("A:\\", "D:\\photo\\", "trip", "img###", {0, 1, 0, 1, 0, 1});
}

// Hex in, raw bytes out, so that code page 932 text can sit in the table whatever the source
// file's encoding.
QByteArray cp932(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// The example record with one field replaced.
QByteArray withField(int field, const QByteArray &value)
{
    // Fields are 1-based and the four texts come first, so withField(6, "5") turns the flags
    // 0,1,0,1,0,1 into 0,5,0,1,0,1. chopped(2) drops the CR LF first, and the example's texts hold
    // no comma, so splitting at every comma gives exactly ten fields.
    QList<QByteArray> fields = formatRecord(example()).chopped(2).split(',');
    fields[field - 1] = value;
    return fields.join(',') + "\r\n";
}

// The first count fields of the example record, as one line.
QByteArray firstFields(int count)
{
    return formatRecord(example()).chopped(2).split(',').mid(0, count).join(',') + "\r\n";
}

} // namespace

TEST(PresetRecord, ExampleIsOneLineOf47Bytes)
{
    EXPECT_EQ(formatRecord(example()), QByteArray("\"A:\\\",\"D:\\photo\\\",\"trip\",\"img###\",0,1,0,1,0,1\r\n"));
    // Four quoted texts, each with its comma, make 34 bytes; six one-digit flags with five commas
    // add 11 more, and CR LF the last 2.
    EXPECT_EQ(formatRecord(example()).size(), 47);
}

TEST(PresetRecord, ReadsBackThroughEveryReader)
{
    struct Row {
        const char *name;
        TransferSettings record;
        std::optional<QByteArray> file; // as written by another system; else as our save writes it
    };
    // Rows with a file are fed as given: readers must take code page 932 bytes, a byte-order mark,
    // blanks around fields, a bare LF and unquoted texts, yet give the record beside them. The
    // two-line row shows that CR LF and a comma inside quotes stay part of the text.
    const Row rows[] = {
        {"the example", example(), {}},
        {"empty texts", presetOf("", "", "", "", {0, 0, 0, 0, 0, 0}), {}},
        {"grayed flags", presetOf("/a", "/b", "", "#", {2, 2, 2, 2, 2, 2}), {}},
        {"Japanese names in UTF-8",
         presetOf("/media/カード/", "/home/写真/ソフト表/", "旅行①～", "写###", {1, 0, 1, 1, 0, 0}),
         {}},
        {"a folder text of two lines", presetOf("/a\r\nb", "/c", "d,e", " ###", {0, 0, 1, 0, 0, 0}), {}},
        {"Japanese names in code page 932",
         presetOf("D:\\写真\\ソフト表\\", "E:\\保存\\", "旅行①～", "img###", {1, 0, 1, 0, 2, 1}),
         "\"D:\\" + cp932("8eca905e") + "\\" + cp932("835c83748367955c") + "\\\",\"E:\\" + cp932("95db91b6") +
             "\\\",\"" + cp932("97b78d7387408160") + "\",\"img###\",1,0,1,0,2,1\r\n"},
        {"a byte-order mark, spaces and LF line end", example(),
         "\xEF\xBB\xBF \"A:\\\", \"D:\\photo\\\",  \"trip\" ,\"img###\", 0 ,1,0, 1,0,1\n"},
        {"unquoted texts", presetOf("A:", "D:photo", "trip", "img###", {0, 1, 0, 1, 0, 1}),
         "A:,D:photo,trip,img###,0,1,0,1,0,1\r\n"},
    };
    for (const Row &row : rows) {
        const QByteArray file = row.file.value_or(formatRecord(row.record));
        for (PresetReader reader : kReaders) {
            SCOPED_TRACE(std::string(row.name) + ", " + readerName(reader));
            const PresetFields got = readPresetFields(file, reader, kPath);
            // The message after << is built only when the assertion fails, that is when failure
            // holds a value, so there is always one to dereference.
            ASSERT_FALSE(got.failure) << got.failure->what();
            // The count differs by reader: in the damaged-file table nine fields fail startup and
            // reload but satisfy slot selection.
            ASSERT_EQ(got.values.size(), fieldCount(reader));

            TransferSettings read;
            read.preview = 1; // slot selection does not read it, so it must stay
            applyFields(read, got.values, kPath);
            TransferSettings expected = row.record;
            if (reader == PresetReader::SlotSelection)
                expected.preview = 1;
            EXPECT_EQ(read, expected);
        }
    }
}

// What a loading flow gets from the slot file at path: the failure that
// stops it (0 for none) and the fields it can apply before that failure.
struct Outcome {
    int number = 0;
    // The values the reader gave, cut before the first failing flag.
    QStringList kept;
};

// Mirrors a loading flow in three stages. A throw while reading or splitting keeps nothing.
// Otherwise each flag field is checked in order, and the first that throws keeps only the fields
// before it. Otherwise a failure the reader recorded, such as too few fields, is returned with
// every value it did give.
Outcome load(const QString &path, PresetReader reader)
{
    PresetFields got;
    try {
        got = readPresetFields(readSlotFile(path), reader, path);
    } catch (const ProgramError &failure) {
        EXPECT_EQ(failure.path(), path);
        return {failure.number(), {}};
    }
    // Starts at the first flag and stops at the last field the reader returned, so a short record
    // is checked only as far as it goes.
    for (int field = kTextFields + 1; field <= got.values.size(); ++field) {
        try {
            checkStateValue(got.values[field - 1], path, field);
        } catch (const ProgramError &failure) {
            return {failure.number(), got.values.mid(0, field - 1)};
        }
    }
    if (got.failure) {
        EXPECT_EQ(got.failure->path(), path);
    }
    return {got.failure ? got.failure->number() : 0, got.values};
}

TEST(PresetRecord, DamagedFilesStopEachReaderAtTheFirstBadField)
{
    struct Row {
        const char *name;
        std::optional<QByteArray> file; // none: no slot file at all
        int number[3];                  // per reader (startup, slot selection, reload); 0: no failure
        int kept[3];                    // the fields before the failure, which stay read
    };
    const QByteArray binary = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000100000001008060000001ff3ff61");
    // Worked cases: 70000 in field 7 gives 6 with six fields kept for all readers. -1 in field 10
    // gives 380 for startup and reload but nothing for slot selection, which reads only nine
    // fields.
    const Row rows[] = {
        {"missing file", {}, {53, 53, 53}, {0, 0, 0}},
        {"nine fields", firstFields(9), {62, 0, 62}, {9, 9, 9}},
        {"eight fields", firstFields(8), {62, 62, 62}, {8, 8, 8}},
        {"a quote inside a text", "\"my\"photos\",\"/dst/\",\"\",\"###\",0,0,0,0,0,0\r\n", {380, 380, 380}, {4, 4, 4}},
        {"a flag of 5", withField(6, "5"), {380, 380, 380}, {5, 5, 5}},
        {"a flag of 70000", withField(7, "70000"), {6, 6, 6}, {6, 6, 6}},
        {"a flag of 40 digits", withField(5, QByteArray(40, '9')), {6, 6, 6}, {4, 4, 4}},
        {"a flag that is not a number", withField(8, "on"), {380, 380, 380}, {7, 7, 7}},
        {"a preview flag of -1", withField(10, "-1"), {380, 0, 380}, {9, 9, 9}},
        {"an empty file", QByteArray(), {62, 62, 62}, {0, 0, 0}},
        {"a binary file", binary, {62, 62, 62}, {4, 4, 4}},
    };
    for (const Row &row : rows) {
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(std::string(row.name) + ", " + readerName(kReaders[r]));
            // A fresh tree for each pass, so the missing-file row finds no file left by another
            // row.
            TempTree tree;
            if (row.file)
                tree.write("vemli1.ini", *row.file);
            const Outcome outcome = load(slotFilePath(tree.path(), 1), kReaders[r]);
            EXPECT_EQ(outcome.number, row.number[r]);
            EXPECT_EQ(outcome.kept.size(), row.kept[r]);
        }
    }
}

TEST(PresetRecord, AQuoteInsideATextCutsItAndShiftsTheFieldsAfterIt)
{
    const PresetFields got =
        readPresetFields("\"my\"photos\",\"/dst/\",\"\",\"###\",0,0,0,0,0,0\r\n", PresetReader::Reload, kPath);
    // The second quote ends the first text, so the rest of it, quote included, becomes field 2 and
    // every later field moves one place right.
    EXPECT_EQ(got.values.mid(0, 5), QStringList({"my", "photos\"", "/dst/", "", "###"}));
}

TEST(PresetRecord, TextsWithADoubleQuoteCannotBeStored)
{
    TransferSettings withQuote = example();
    withQuote.newFolderName = "say \"cheese\"";
    try {
        // A double quote must be refused on saving, since a reader would cut the text at it, as
        // the test above shows.
        requireStorable(withQuote, kPath);
        FAIL() << "stored a text that would not read back";
    } catch (const ProgramError &failure) {
        EXPECT_EQ(failure.number(), err::InvalidPropertyValue);
        EXPECT_EQ(failure.path(), kPath);
    }
    EXPECT_NO_THROW(requireStorable(example(), kPath));
}

TEST(PresetRecord, FlagTextsAsCheckStates)
{
    struct Row {
        const char *text;
        int stateOrError; // a state 0..2, else the error number
    };
    // Blanks around a number, an empty text, a plus sign and leading zeros are accepted. A 16-bit
    // value outside 0 to 2 gives 380, one outside the 16-bit range gives 6, and decimals,
    // exponents, words and full-width digits give 380.
    const Row rows[] = {
        {"0", 0},        {"1", 1},     {" 2 ", 2},    {"", 0},
        {"+1", 1},       {"3", 380},   {"-1", 380},   {"32767", 380},
        {"-32768", 380}, {"32768", 6}, {"-32769", 6}, {"1.0", 380},
        {"1e0", 380},    {"one", 380}, {"１", 380},   {"00000000000000000000001", 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        int got = -1;
        try {
            got = checkStateValue(QString::fromUtf8(row.text), kPath, 5);
        } catch (const ProgramError &failure) {
            got = failure.number();
        }
        EXPECT_EQ(got, row.stateOrError);
    }
}
