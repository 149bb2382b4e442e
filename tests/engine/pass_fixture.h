#pragma once

#include "copy_pass.h"
#include "program_error.h"
#include "posix_file_system.h"
#include "temp_tree.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace pakuro {

// What a pass reported, in order.
class RecordingSink : public ProgressSink {
public:
    void showBar() override { events << "show"; }
    void setValue(float percent) override { values.push_back(percent); }
    void hideBar() override { events << "hide"; }
    void entryDone(const EntryResult &result, const QString &) override { outcomes.push_back({result.name, result.outcome}); }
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

    void runPass(FileSystem &fs) { CopyStart(tree.folder("disk"), settings, entries, sink, fs, report); }
    void runPass() { runPass(realFs); }

    // Runs the pass and returns the error number it failed with (0: none).
    int runPassExpectingFailure(FileSystem &fs)
    {
        try {
            runPass(fs);
        } catch (const ProgramError &e) {
            return e.number();
        }
        return 0;
    }

    TempTree tree;
    PosixFileSystem realFs;
    TransferSettings settings;
    SourceList entries;
    RecordingSink sink;
    TransferReport report;
};

} // namespace pakuro
