// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/TSystemSettings.h"
#include "settings/ui/TOptionsServices.h"

#include <QDialog>

#include <functional>
#include <memory>

class QPushButton;
class QTabWidget;
class TAdvancedOptionsPage;
class TConfigTransfer;
class TDrawOptionsPage;
class TExtraOptionsPage;
class TfrmPublic;
class TfrmSceneOptionSetup;
class TfrmWinnerOptionSetup;
class TLookOptionsPage;
class TMusicOptionsPage;
class TPrizeOptionsPage;
class TSignInOptionsPage;
class TWinnerOptionsPage;

// "系统选项设置": the pages of every system setting, the prize list, the scene
// templates and the configuration export and import, with OK, Cancel and
// Apply. Each page loads its controls from the settings and stores them
// back; only CommitOptions (OK, Apply, export) writes the settings files and
// the prizes. The skin, hue, picture mode, titles, hidden elements and hot
// keys show at once; Cancel puts them back.
class TfrmSetup : public QDialog
{
    Q_OBJECT

public:
    using TDesignerLauncher = TOptionsServices::TDesignerLauncher;
    using TEffectEditor = TOptionsServices::TEffectEditor;
    using TWinnerListPainter = TOptionsServices::TWinnerListPainter;
    using TShow = TOptionsPrompts::TShow;
    using TConfirm = TOptionsPrompts::TConfirm;
    using TInput = TOptionsPrompts::TInput;
    using TSaveChooser = TOptionsPrompts::TSaveChooser;
    using TOpenChooser = TOptionsPrompts::TOpenChooser;
    using TReportViewer = TOptionsPrompts::TReportViewer;
    using TMigrationSource = TOptionsPrompts::TMigrationSource;

    enum class TSender { Ok, Apply, Export };

    TfrmSetup(TfrmPublic& data, TOptionsServices services, QWidget* parent = nullptr);
    ~TfrmSetup() override;

    void setShowPlayer(std::function<void()> showPlayer) { m_showPlayer = std::move(showPlayer); }
    void setHooks(TShow show, TConfirm confirm, TInput input);
    void setFileChoosers(TSaveChooser save, TOpenChooser open);
    void setReportViewer(TReportViewer viewer);
    // Tests give their own rows; the Access file through mdbtools otherwise.
    void setMigrationSource(TMigrationSource source) { m_prompts.migrationSource = std::move(source); }
    // The scrollable report window with its Chinese button.
    static void ShowReport(QWidget* parent, const QString& title, const QString& text);
    // The number of monitors (tests pretend a second one).
    void setScreenCount(std::function<int()> count) { m_prompts.screenCount = std::move(count); }

    // Reloads every page from the settings, as each showing does.
    void LoadOptions();
    // Brings the prize page to the front ("奖项设置" in the task menu).
    void ShowPrizePage();
    // The OK/Apply/export step: false (and a message) when a prize row is
    // not valid or a file could not be written; nothing is written then
    // unless the reason was a failed write.
    bool CommitOptions(TSender sender);

    // Configuration export and import; the file choosers ask first.
    bool ExportConfig();
    bool ImportConfig();

    // --- the pages --------------------------------------------------------
    QTabWidget* tabs() const { return m_tabs; }
    TLookOptionsPage* lookPage() const { return m_lookPage; }
    TPrizeOptionsPage* prizePage() const { return m_prizePage; }
    TDrawOptionsPage* drawPage() const { return m_drawPage; }
    TWinnerOptionsPage* winnerPage() const { return m_winnerPage; }
    TMusicOptionsPage* musicPage() const { return m_musicPage; }
    TExtraOptionsPage* extraPage() const { return m_extraPage; }
    TSignInOptionsPage* signInPage() const { return m_signInPage; }
    TAdvancedOptionsPage* advancedPage() const { return m_advancedPage; }
    TfrmSceneOptionSetup* sceneOptions() const { return m_sceneOptions; }
    TfrmWinnerOptionSetup* winnerOptions() const { return m_winnerOptions; }
    QPushButton* okButton() const { return m_btOk; }
    QPushButton* cancelButton() const { return m_btCancel; }
    QPushButton* applyButton() const { return m_btApply; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    struct TLookState;

    // Every page's controls into s.
    void storePages(TSystemSettings& s) const;
    void rememberLook();
    void restoreLook();
    void redrawPreviews();

    TfrmPublic& m_data;
    TOptionsServices m_services;
    TOptionsPrompts m_prompts;
    std::function<void()> m_showPlayer;
    std::unique_ptr<TLookState> m_saved;
    std::unique_ptr<TConfigTransfer> m_transfer;
    bool m_loading = false;

    QTabWidget* m_tabs = nullptr;
    TLookOptionsPage* m_lookPage = nullptr;
    TPrizeOptionsPage* m_prizePage = nullptr;
    TDrawOptionsPage* m_drawPage = nullptr;
    TWinnerOptionsPage* m_winnerPage = nullptr;
    TMusicOptionsPage* m_musicPage = nullptr;
    TExtraOptionsPage* m_extraPage = nullptr;
    TSignInOptionsPage* m_signInPage = nullptr;
    TAdvancedOptionsPage* m_advancedPage = nullptr;
    TfrmSceneOptionSetup* m_sceneOptions = nullptr;
    TfrmWinnerOptionSetup* m_winnerOptions = nullptr;
    QPushButton* m_btOk = nullptr;
    QPushButton* m_btCancel = nullptr;
    QPushButton* m_btApply = nullptr;
};
