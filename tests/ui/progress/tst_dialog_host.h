#pragma once

#include "file_system.h"
#include "mouse_pointer.h"
#include "prompts.h"
#include "transfer_host.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace pakuro {

// A stand-in for the main window: the two folder boxes, two file lists
// (File1 with extended selection), a Start button and shortcut that load
// the progress window, and a probe button that only counts its clicks.
class FakeTransferHost : public QWidget, public TransferHost {
public:
    explicit FakeTransferHost(FileSystem &fs);

    // Everything but the folder texts, which live in Text1 and Text2.
    TransferSettings settings;

    QLineEdit *Text1;
    QLineEdit *Text2;
    QListWidget *File1;
    QListWidget *File2;
    QPushButton *Command1;
    QPushButton *probe;
    int probeClicks = 0;
    int startRequests = 0;

    QStringList entries(const QListWidget *list) const;
    bool everySourceEntrySelected() const;
    // Selects exactly the named entries of File1.
    void selectOnly(const QStringList &names);

    QWidget *ownerWindow() override { return this; }
    TransferSettings transferSettings() override;
    SourceList sourceEntries() override;
    void setFolderTexts(const QString &sourceFolder, const QString &destinationFolder) override;
    void showSourceFolder() override;
    void showDestinationFolder() override;
    CardEjector *cardEjector() override { return ejector; }
    CardEjector *ejector = nullptr;

private:
    void list(QListWidget *list, const QString &folder);

    FileSystem &fs_;
};

// Answers the message boxes and notes each one with what the program
// looked like when it came up.
class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        QString kind; // "inform" or "warn"
        QString text;
        bool progressWindowLoaded;
        bool progressWindowVisible;
        bool clipPlaying;
        MousePointer pointer;
        QString details;
    };

    ScriptedPrompts() { setPrompts(this); }
    ~ScriptedPrompts() override { setPrompts(nullptr); }

    std::vector<Shown> shown;

    void inform(QWidget *, const QString &text, const QString &details) override
    {
        note(QStringLiteral("inform"), text, details);
    }
    // Answers with takeAction; the action offered is noted.
    bool informWithAction(QWidget *, const QString &text, const QString &details, const QString &action) override
    {
        note(QStringLiteral("inform"), text, details);
        actions << action;
        return takeAction;
    }
    bool takeAction = false;
    QStringList actions;
    void warn(QWidget *, const QString &text, const QString &details) override
    {
        note(QStringLiteral("warn"), text, details);
    }
    bool retryOrCancel(QWidget *, const QString &text) override
    {
        note(QStringLiteral("retryOrCancel"), text, {});
        return false;
    }

    // The stop question: noted in questions (not in shown), then
    // whileAsking runs, as a user would act while it is up, and the answer
    // is stopAnswer.
    std::vector<Shown> questions;
    std::function<void()> whileAsking;
    bool stopAnswer = false;
    bool yesOrNo(QWidget *, const QString &text) override
    {
        questions.push_back(snapshot(QStringLiteral("yesOrNo"), text, {}));
        if (whileAsking)
            whileAsking();
        return stopAnswer;
    }

private:
    static Shown snapshot(const QString &kind, const QString &text, const QString &details);
    void note(const QString &kind, const QString &text, const QString &details)
    {
        shown.push_back(snapshot(kind, text, details));
    }
};

} // namespace pakuro
