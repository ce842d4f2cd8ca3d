// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TZoneFilter.h"
#include "prizes/ui/TPrizeDialogSupport.h"

#include <QDialog>
#include <QSet>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStringListModel;
class QTabWidget;
class QTreeWidget;
class TLotteryDatabase;
class TfrmShowZoneNoExplain;
class TfrmXLSImportSetup;

// "奖项高级设置": the pre-set winners, excluded candidates and zone quotas of
// the prize open in the prize editor, and the three draw options. The lists
// are stored with the prize; the draw does not read them.
class TfrmPrizeAdvancedEdit : public QDialog
{
    Q_OBJECT

public:
    TfrmPrizeAdvancedEdit(const TLotteryDatabase* db, const QString& systemMediaPath, QWidget* parent = nullptr);
    ~TfrmPrizeAdvancedEdit() override;

    // --- set by the prize editor before each show --------------------------
    void SetPrizeName(const QString& name);
    // R: the highest batch of both batch boxes.
    void SetRounds(int rounds);
    void SetBatchHints(const QString& presetHint, const QString& quotaHint);
    // The per-round count E, read while the dialog is open.
    void SetEachDrawSource(std::function<int()> source) { m_eachDraw = std::move(source); }
    // Which candidates the number boxes offer, and whether to read them again
    // at the next show.
    void SetCandidateSource(int groupId, const TZoneFilter& zone);
    void SetRereadChoices(bool reread) { m_reread = reread; }
    bool rereadChoices() const { return m_reread; }

    // --- the three lists in their stored encodings -------------------------
    void SetDefaultList(const QStringList& lines);
    QStringList DefaultList() const;
    void SetExcludeList(const QStringList& lines);
    QStringList ExcludeList() const;
    void SetDistributeList(const QStringList& lines);
    QStringList DistributeList() const;
    void ClearLists();

    // --- the three draw options (system settings) --------------------------
    void SetOptions(bool randomDefaultList, int switchMode, bool autoDelSpecificList);
    bool RandomDefaultList() const;
    int SpecificSwitchMode() const;
    bool AutoDelSpecificList() const;

    void setMessageHooks(TShowMessage show, TConfirmQuestion confirm)
    {
        m_messages.setHooks(std::move(show), std::move(confirm));
    }
    // The file chooser of "选择导入文件"; tests replace it.
    void setFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }

    // --- parts, for tests ----------------------------------------------------
    QTabWidget* tabs() const { return m_tabs; }
    QTreeWidget* presetList() const { return m_presetList; }
    QTreeWidget* excludeList() const { return m_excludeList; }
    QTreeWidget* quotaList() const { return m_quotaList; }
    QComboBox* presetNumber() const { return m_presetNumber; }
    QComboBox* excludeNumber() const { return m_excludeNumber; }
    QSpinBox* presetBatch() const { return m_presetBatch; }
    QLineEdit* quotaZone() const { return m_quotaZone; }
    QSpinBox* quotaCount() const { return m_quotaCount; }
    QSpinBox* quotaBatch() const { return m_quotaBatch; }
    QLabel* presetHint() const { return m_presetHint; }
    QLabel* quotaHint() const { return m_quotaHint; }
    // In a verifiable draw the winners follow from the seed and the pool
    // alone; the dialog says that its rules take no part.
    void setVerifiableNote(bool on);
    QLabel* verifiableNote() const { return m_verifiableNote; }
    QCheckBox* autoDelBox() const { return m_autoDel; }
    QComboBox* switchModeBox() const { return m_switchMode; }
    TfrmXLSImportSetup* importSetup() const { return m_importSetup; }
    TfrmShowZoneNoExplain* zoneExplain() const { return m_zoneExplain; }
    QStringList candidateChoices() const { return m_choices; }

    // --- commands ----------------------------------------------------------
    void AddPreset(); // "加入(&A)" of the pre-set tab
    void AddExclude(); // "加入(&A)" of the excluded tab
    void AddQuota(); // "加入(&A)" of the quota tab
    void DeleteRow(QTreeWidget* list); // "删除(&D)"
    void ClearRows(QTreeWidget* list); // "清空(&C)"
    void MoveQuota(int step); // "上移" -1, "下移" +1
    // The close checks and reminders; true when the dialog may close.
    bool CanClose();

public Q_SLOTS:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class TTarget { Preset, Exclude };
    QWidget* buildPresetTab();
    QWidget* buildExcludeTab();
    QWidget* buildQuotaTab();
    QWidget* buildOptionsTab();
    void readChoices();
    void refreshHeaders();
    int eachDraw() const;
    int rounds() const { return m_rounds; }
    void addFromBox(TTarget target);
    bool validateNumber(TTarget target, const QString& number);
    bool appendNumber(TTarget target, const QString& number);
    bool importFile(TTarget target, const QString& path);
    QComboBox* numberBox(TTarget target) const;
    void chooseImportFile(TTarget target);
    static bool listHasNumber(const QTreeWidget* list, const QString& number);
    void selectRow(QTreeWidget* list, int row);

    const TLotteryDatabase* m_db;
    TPrizeMessages m_messages;
    std::function<int()> m_eachDraw;
    std::function<QString()> m_chooseFile;
    int m_rounds = 1;
    bool m_reread = true;
    int m_groupId = 0;
    TZoneFilter m_zone;
    QStringList m_choices;
    QSet<QString> m_choiceKeys; // case-folded, for the membership check

    QTabWidget* m_tabs;
    QLabel* m_presetPrize;
    QLabel* m_excludePrize;
    QTreeWidget* m_presetList;
    QTreeWidget* m_excludeList;
    QTreeWidget* m_quotaList;
    QComboBox* m_presetNumber;
    QComboBox* m_excludeNumber;
    QStringListModel* m_choiceModel;
    QSpinBox* m_presetBatch;
    QLabel* m_presetHint;
    QLineEdit* m_quotaZone;
    QSpinBox* m_quotaCount;
    QSpinBox* m_quotaBatch;
    QLabel* m_quotaHint;
    QLabel* m_verifiableNote = nullptr;
    QCheckBox* m_randomDefault;
    QComboBox* m_switchMode;
    QCheckBox* m_autoDel;
    TfrmXLSImportSetup* m_importSetup;
    TfrmShowZoneNoExplain* m_zoneExplain;
};
