// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/migrate/TProgramMigration.h"
#include "core/settings/TSystemSettings.h"

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QStringList>

#include <functional>
#include <memory>

class IAudioPlayer;
class IMainScene;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimeEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TAEffect;
class TFont;
struct TWinnerPreset;
class TFont;
struct TWinnerPreset;
class TPrizeListDelegate;
class TfrmMain;
class TfrmPrizeEdit;
class TfrmPublic;
class TSignInOptionsPage;
class TfrmSceneOptionSetup;
class TfrmWinnerOptionSetup;

// "系统选项设置": every system setting, the prize list, the scene templates
// and the configuration export and import. The controls and a few working
// copies (fonts, effects, prize rows) hold the edits; only CommitOptions (OK,
// Apply, export) writes the settings files and the prizes. The skin, hue,
// picture mode, titles and hidden elements show on the main window at once;
// Cancel puts them back.
class TfrmSetup : public QDialog
{
    Q_OBJECT

public:
    // Opens the scene designer on a template; true when the template was
    // saved.
    // backgroundPicture: the one chosen in the dialog, saved or not.
    using TDesignerLauncher =
        std::function<bool(QWidget* parent, const QString& templateName, const QString& backgroundPicture)>;
    // Edits an effect in place, previewed with the text's font; true on OK.
    // The font goes in and out too: the effect editor has its own font button.
    using TEffectEditor = std::function<bool(QWidget* parent, TFont& font, TAEffect& effect)>;
    // The winner window's list painted from the looks in the settings (the
    // winner window lives above this dialog): one section laid out for width.
    using TWinnerListPainter = std::function<QImage(const TSystemSettings& looks, const QString& customMediaPath,
                                                    const QString& title, const QStringList& names, int width)>;
    using TShow = std::function<void(const QString&)>;
    using TConfirm = std::function<bool(const QString&)>;
    using TInput = std::function<bool(const QString& caption, const QString& prompt, QString& text)>;
    // File dialogs: caption, filter, proposed name (save only); empty when
    // cancelled.
    using TSaveChooser = std::function<QString(const QString& caption, const QString& filter, const QString& proposed)>;
    using TOpenChooser = std::function<QString(const QString& caption, const QString& filter)>;
    // Shows a long text (the conversion report) the operator reads and scrolls.
    using TReportViewer = std::function<void(const QString& title, const QString& text)>;
    // Where the import of a Windows-era pack reads the old database from.
    using TMigrationSource = decltype(TMigrationOptions::openSource);

    enum class TSender { Ok, Apply, Export };

    TfrmSetup(TfrmPublic& data, TfrmMain* mainWindow, TfrmPrizeEdit* prizeEditor, IAudioPlayer* player,
              QWidget* parent = nullptr);
    ~TfrmSetup() override;

    static void SetDesignerLauncher(TDesignerLauncher launcher);
    static void SetEffectEditor(TEffectEditor editor);
    static void SetWinnerListPainter(TWinnerListPainter painter);

    void setShowPlayer(std::function<void()> showPlayer) { m_showPlayer = std::move(showPlayer); }
    void setHooks(TShow show, TConfirm confirm, TInput input);
    void setFileChoosers(TSaveChooser save, TOpenChooser open);
    void setReportViewer(TReportViewer viewer);
    // Tests give their own rows; the Access file through mdbtools otherwise.
    void setMigrationSource(TMigrationSource source) { m_migrationSource = std::move(source); }
    // The scrollable report window with its Chinese button.
    static void ShowReport(QWidget* parent, const QString& title, const QString& text);
    // The number of monitors (tests pretend a second one).
    void setScreenCount(std::function<int()> count) { m_screenCount = std::move(count); }

    // Reloads every control from the settings, as each showing does.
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
    // The import of a pack from the Windows-era program: asks once, converts
    // and shows the conversion report.
    bool ImportWindowsEraConfig(const QString& packFile);

    // Template management, each with its prompts.
    void NewTemplate();
    void EditTemplate();
    void CopyTemplate();
    void DeleteTemplate();
    void RenameTemplate();
    void ExportTemplate();
    void ImportIntoCurrentTemplate();
    void ImportAsNewTemplate();

    // Prize rows.
    void AddPrize();
    void EditPrize();
    void DeletePrize();
    void ClearPrizes();
    void MovePrize(int delta);
    // The rows as texts, for the commit and for tests.
    QList<QStringList> prizeRows() const;

    void ApplyPreset(int number);
    void RestorePreset();

    // --- parts, for tests ----------------------------------------------
    QTabWidget* tabs() const { return m_tabs; }
    TSignInOptionsPage* signInPage() const { return m_signInPage; }
    QPushButton* okButton() const { return m_btOk; }
    QPushButton* cancelButton() const { return m_btCancel; }
    QPushButton* applyButton() const { return m_btApply; }
    QComboBox* skinBox() const { return m_skin; }
    QSlider* hueBar() const { return m_hue; }
    QComboBox* backgroundBox() const { return m_background; }
    QComboBox* pictureModeBox() const { return m_pictureMode; }
    QLineEdit* mainTitleEdit() const { return m_mainTitle; }
    QLineEdit* subTitleEdit() const { return m_subTitle; }
    QComboBox* hideTaskBarBox() const { return m_hideTaskBar; }
    QCheckBox* expandMonitorBox() const { return m_expandMonitor; }
    QComboBox* templateBox() const { return m_template; }
    QMenu* templateMenu() const { return m_templateMenu; }
    QPushButton* editTemplateButton() const { return m_btEditTemplate; }
    QTreeWidget* prizeList() const { return m_prizes; }
    TPrizeListDelegate* prizeCells() const { return m_prizeCells; }
    QLabel* prizeNote() const { return m_prizeNote; }
    QPushButton* prizeButton(const QString& objectName) const;
    QComboBox* lotteryOrderBox() const { return m_lotteryOrder; }
    QComboBox* defaultPictureBox() const { return m_defaultPicture; }
    QCheckBox* eachWinningOnceBox() const { return m_eachOnce; }
    QComboBox* dispModeBox() const { return m_dispMode; }
    QSlider* speedBar() const { return m_speed; }
    QCheckBox* captionVisibleBox() const { return m_captionVisible; }
    QComboBox* textLayoutBox() const { return m_textLayout; }
    QComboBox* presetBox() const { return m_preset; }
    QComboBox* winnerStyleBox() const { return m_listStyle; }
    QSpinBox* winnerBackAlphaBox() const { return m_backAlpha; }
    QCheckBox* autoPrintBox() const { return m_autoPrint; }
    QSpinBox* printCopiesBox() const { return m_printCopies; }
    QLineEdit* adminPasswordEdit() const { return m_adminPassword; }
    QTableWidget* hotKeyTable() const { return m_hotKeys; }
    QComboBox* soundBox(int row) const { return m_sounds[row]; }
    TfrmSceneOptionSetup* sceneOptions() const { return m_sceneOptions; }
    TfrmWinnerOptionSetup* winnerOptions() const { return m_winnerOptions; }
    QLabel* scenePreview() const { return m_scenePreview; }
    QLabel* rollPreview() const { return m_rollPreview; }
    QLabel* winnerPreview() const { return m_winnerPreview; }
    const TFont& workingFont(int which) const;
    const TAEffect& workingEffect(int which) const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    struct TLookState;
    struct TWidgets;

    QWidget* buildLookPage();
    QWidget* buildPrizePage();
    QWidget* buildDrawPage();
    QWidget* buildWinnerPage();
    QWidget* buildMusicPage();
    QWidget* buildExtraPage();
    QWidget* buildAdvancedPage();
    QWidget* fontRow(int which, QComboBox** sizeBox, QPushButton** colour);

    void fillLists();
    void fillTemplates(const QString& select);
    void storeControls(TSystemSettings& s) const;
    void applyLookNow();
    void reloadMainScene();
    void restoreLook();
    void updatePrizeButtons();
    void readPrizeListNames();
    void updateTemplateActions();
    void updateAutoGroups();
    void setRow(QTreeWidgetItem* item, const QStringList& row);
    bool runPrizeEditor(QStringList* row, int editedRow);
    bool askNewTemplateName(const QString& caption, const QString& prompt, QString* name, const QString& initial = {});
    QString currentTemplate() const;
    QString templateFolder() const;
    void chooseColour(QPushButton* button);
    static void showColour(QPushButton* button, int colour);
    static int colourOf(const QPushButton* button);
    static QColor colourAt(const QPushButton* button, const QSpinBox* alpha);
    void editFont(int which);
    void editEffect(int which);
    void fontSizeTyped(int which, const QString& text);
    void redrawScenePreview();
    void showScenePreview();
    void redrawRollPreview();
    void redrawWinnerPreview();
    QPixmap previewCanvas(const QSize& size) const;
    // The winner-list colours, opacities and fill styles, without redrawing.
    void showWinnerColours(const TWinnerPreset& preset);
    // Puts a winner-list style into the controls and redraws the preview.
    void showPreset(const TWinnerPreset& preset, int presetIndex);
    void playPreview(int row);
    void updatePlayState();
    void stopPreview();
    void exportClicked();
    void importClicked();

    TfrmPublic& m_data;
    TfrmMain* m_main;
    TfrmPrizeEdit* m_prizeEditor;
    IAudioPlayer* m_player;
    std::function<void()> m_showPlayer;
    TShow m_show;
    TConfirm m_confirm;
    TInput m_input;
    TSaveChooser m_saveChooser;
    TOpenChooser m_openChooser;
    TReportViewer m_reportViewer;
    TMigrationSource m_migrationSource;
    std::function<int()> m_screenCount;

    std::unique_ptr<TLookState> m_saved;
    std::unique_ptr<TWidgets> m_work;
    QString m_sampleText;
    QPixmap m_sceneShot;
    bool m_loading = false;
    bool m_adminEdited = false;
    bool m_userEdited = false;
    QString m_adminOnEntry;
    QString m_userOnEntry;

    TSignInOptionsPage* m_signInPage = nullptr;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_btOk = nullptr;
    QPushButton* m_btCancel = nullptr;
    QPushButton* m_btApply = nullptr;
    // look
    QComboBox* m_skin = nullptr;
    QSlider* m_hue = nullptr;
    QComboBox* m_background = nullptr;
    QComboBox* m_pictureMode = nullptr;
    QLineEdit* m_mainTitle = nullptr;
    QLineEdit* m_subTitle = nullptr;
    QComboBox* m_hideTaskBar = nullptr;
    QCheckBox* m_expandMonitor = nullptr;
    QComboBox* m_template = nullptr;
    QPushButton* m_btEditTemplate = nullptr;
    QMenu* m_templateMenu = nullptr;
    QLabel* m_scenePreview = nullptr;
    // prizes
    QTreeWidget* m_prizes = nullptr;
    TPrizeListDelegate* m_prizeCells = nullptr;
    QLabel* m_prizeNote = nullptr;
    QComboBox* m_lotteryOrder = nullptr;
    QComboBox* m_defaultPicture = nullptr;
    QCheckBox* m_eachOnce = nullptr;
    QCheckBox* m_verifiable = nullptr;
    // draw display
    QComboBox* m_dispMode = nullptr;
    QSlider* m_speed = nullptr;
    QComboBox* m_expandArea = nullptr;
    QSpinBox* m_maxDisplay = nullptr;
    QCheckBox* m_captionVisible = nullptr;
    QComboBox* m_textSize = nullptr;
    QPushButton* m_textColour = nullptr;
    QPushButton* m_cellColour = nullptr;
    QSpinBox* m_cellAlpha = nullptr;
    QSpinBox* m_cellSpacing = nullptr;
    QCheckBox* m_replace = nullptr;
    QSpinBox* m_replaceStart = nullptr;
    QSpinBox* m_replaceEnd = nullptr;
    QLineEdit* m_replaceChar = nullptr;
    QCheckBox* m_intercept = nullptr;
    QSpinBox* m_interceptStart = nullptr;
    QSpinBox* m_interceptEnd = nullptr;
    QCheckBox* m_notFormat = nullptr;
    QComboBox* m_textAlign = nullptr;
    QComboBox* m_textLayout = nullptr;
    QSpinBox* m_offsetX = nullptr;
    QSpinBox* m_offsetY = nullptr;
    QLabel* m_rollPreview = nullptr;
    // winner display
    QComboBox* m_titleSize = nullptr;
    QPushButton* m_titleColour = nullptr;
    QPushButton* m_titleBack1 = nullptr;
    QPushButton* m_titleBack2 = nullptr;
    QSpinBox* m_titleAlpha = nullptr;
    QComboBox* m_titleStyle = nullptr;
    QComboBox* m_listSize = nullptr;
    QPushButton* m_listColour = nullptr;
    QPushButton* m_listBack1 = nullptr;
    QPushButton* m_listBack2 = nullptr;
    QSpinBox* m_listAlpha1 = nullptr;
    QSpinBox* m_listAlpha2 = nullptr;
    QComboBox* m_listStyle = nullptr;
    QComboBox* m_listAlign = nullptr;
    QCheckBox* m_recNo = nullptr;
    QSpinBox* m_maxCols = nullptr;
    QPushButton* m_backColour = nullptr;
    QSpinBox* m_backAlpha = nullptr;
    QComboBox* m_preset = nullptr;
    QLabel* m_winnerPreview = nullptr;
    // music
    QComboBox* m_sounds[4] = {};
    QCheckBox* m_backLoop = nullptr;
    QPushButton* m_btPlay = nullptr;
    QPushButton* m_btPause = nullptr;
    QPushButton* m_btStop = nullptr;
    QSlider* m_position = nullptr;
    QProgressBar* m_levels[2] = {};
    QLabel* m_playing = nullptr;
    QTimer* m_playTimer = nullptr;
    // extra functions
    QCheckBox* m_autoPrint = nullptr;
    QComboBox* m_printMode = nullptr;
    QSpinBox* m_printCopies = nullptr;
    QCheckBox* m_autoExport = nullptr;
    QComboBox* m_exportMode = nullptr;
    QLineEdit* m_exportPath = nullptr;
    QPushButton* m_btBrowse = nullptr;
    QCheckBox* m_autoStop = nullptr;
    QTimeEdit* m_autoStopTime = nullptr;
    QCheckBox* m_notContinue = nullptr;
    QSpinBox* m_stopMin = nullptr;
    QSpinBox* m_continueMin = nullptr;
    // advanced
    QLineEdit* m_adminPassword = nullptr;
    QLineEdit* m_userPassword = nullptr;
    QCheckBox* m_autoLock = nullptr;
    QTimeEdit* m_lockWait = nullptr;
    QCheckBox* m_auth[4] = {};
    QTableWidget* m_hotKeys = nullptr;
    QCheckBox* m_hideAdvancedBt = nullptr;

    TfrmSceneOptionSetup* m_sceneOptions = nullptr;
    TfrmWinnerOptionSetup* m_winnerOptions = nullptr;
};
