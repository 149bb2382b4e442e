#pragma once

#include "copy_pass.h"
#include "posix_file_system.h"
#include "program_error.h"
#include "temp_tree.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace pakuro {

// What a pass reported, in order.
class RecordingSink : public ProgressSink {
public:
    void showBar() override { events << "show"; }
    void setValue(float percent) override { values.push_back(percent); }
    void hideBar() override { events << "hide"; }
    void entryDone(const EntryResult &result, const DestinationFolder &) override
    {
        outcomes.push_back({result.name, result.outcome});
    }
    QStringList events;
    std::vector<float> values;
    std::vector<std::pair<QString, EntryOutcome>> outcomes;
};

// A card folder "card/" and a disk folder "disk/" in a fresh temporary tree;
// each source file holds content unique to its name.
class PassFixture : public ::testing::Test {
protected:
    void addSources(const QStringList &names)
    {
        for (const QString &name : names) {
            tree.write("card/" + name, contentOf(name));
            entries.push_back({name, true});
        }
        settings.sourceFolder = tree.folder("card");
        settings.destinationFolder = tree.folder("disk");
        tree.makeFolder("disk");
    }
    static QByteArray contentOf(const QString &name) { return "picture " + name.toUtf8(); }
    // IMG00.JPG, IMG01.JPG, … numbered to digits places.
    static QStringList numberedPhotos(int count, int digits)
    {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << QStringLiteral("IMG%1.JPG").arg(i, digits, 10, QChar('0'));
        return names;
    }

    // For a table of runs: every source back on the card, the disk empty
    // and the report blank, as before the first run.
    void startAgain()
    {
        for (const SourceEntry &entry : entries)
            tree.write("card/" + entry.name, contentOf(entry.name));
        for (const QString &name : tree.entries("disk"))
            QFile::remove(tree.path("disk/" + name));
        report = {};
    }

    // Runs the pass and returns the error number it ended with (0: none).
    int runPass(FileSystem &fs)
    {
        CopyStart(DestinationFolder(tree.folder("disk")), settings, entries, sink, fs, report);
        return report.failure ? report.failure->number() : 0;
    }
    int runPass() { return runPass(realFs); }

    TempTree tree;
    PosixFileSystem realFs;
    TransferSettings settings;
    SourceList entries;
    RecordingSink sink;
    TransferReport report;
};

} // namespace pakuro
