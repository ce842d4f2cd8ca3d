// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prizes/TPrize.h"
#include "prizes/PrizeEditRules.h"
#include "prizes/ui/TPrizeDialogSupport.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TfrmPrizeAdvancedEdit;
class TfrmPrizeFilterListEdit;
class TfrmPublic;

// "编辑奖项": one prize's title, item and picture, winners and winners per
// round, text size, candidate list and zone filter. It stores nothing: the
// caller fills it, shows it and reads it back after OK. It owns the zone
// filter dialog and the advanced rules dialog the prize's values pass
// through.
class TfrmPrizeEdit : public QDialog
{
    Q_OBJECT

public:
    enum class TMode { NewPrize, ChangePrize };

    explicit TfrmPrizeEdit(TfrmPublic& data, QWidget* parent = nullptr);
    ~TfrmPrizeEdit() override;

    // 1. Rebuilds the list drop-down and the data module's PrizeGroupIds
    //    from the database.
    void RefreshGroups();
    // 2. The mode and the titles a new title must differ from; in change
    //    mode the row being changed (editedRow) is skipped. Without names the
    //    data module's prizes are used.
    void SetMode(TMode mode, std::optional<QStringList> prizeNames = std::nullopt, int editedRow = -1);
    // 3. Fields.
    void SetFontSizeIndex(const QString& value);
    void SetGroupIndex(const QString& groupId);
    QString GetFontSizeValue() const;
    QString GetGroupValue() const;
    // Fills every field, the filter and the rule lists from a prize.
    void LoadPrize(const TPrize& prize);
    // Reads the fields, the filter and (withRules) the rule lists back.
    void ReadPrize(TPrize* prize, bool withRules = true) const;
    // The options dialog was shown: the next advanced opening reads the
    // candidate choices again.
    void ForgetChoices() { m_choicesKnown = false; }

    // The main window's temporary prize: fills the defaults, shows the
    // dialog and on OK gives the prize. No rule lists travel with it.
    bool RunTemporaryPrize(TPrize* prize);

    // The round split as the boxes stand.
    PrizeEditRules::TRoundSplit roundSplit() const;

    TfrmPrizeFilterListEdit* filterDialog() const { return m_filter; }
    TfrmPrizeAdvancedEdit* advancedDialog() const { return m_advanced; }

    void setMessageHooks(TShowMessage show, TConfirmQuestion confirm);
    // The "更改文件名" input; tests replace it.
    void setRenameInput(std::function<bool(QString&)> input) { m_renameInput = std::move(input); }

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* prizeNameEdit() const { return m_prizeName; }
    QComboBox* pictureBox() const { return m_picture; }
    QComboBox* groupBox() const { return m_group; }
    QComboBox* fontSizeBox() const { return m_fontSize; }
    QLineEdit* totalEdit() const { return m_total; }
    QLineEdit* accumulEdit() const { return m_accumul; }
    QLineEdit* eachDrawEdit() const { return m_eachDraw; }
    QLabel* explainLabel() const { return m_explain; }
    QLabel* filterLabel() const { return m_filterText; }
    QPushButton* advancedButton() const { return m_btAdvanced; }
    QPushButton* filterButton() const { return m_btFilter; }
    QCheckBox* signedInOnlyBox() const { return m_signedInOnly; }

    // Commands.
    void ShowFilter();
    void ShowAdvanced();
    void DeletePicture();
    void RenamePicture();
    // The checks of OK; true when the prize may be taken.
    bool Validate();

public Q_SLOTS:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshExplain();
    void refreshPreview();
    void refreshFilterText();
    void fillPictures();
    void totalLeft();
    QString picturePath() const;

    TfrmPublic& m_data;
    TPrizeMessages m_messages;
    std::function<bool(QString&)> m_renameInput;
    TMode m_mode = TMode::NewPrize;
    std::optional<QStringList> m_names;
    int m_editedRow = -1;
    int m_eachDrawLimit = 32767;
    bool m_choicesKnown = false;
    // A temporary prize takes no rule lists: its editor offers none.
    bool m_temporary = false;
    QString m_lastGroup;
    int m_lastComp = -1;
    QString m_lastValue;

    QLineEdit* m_name;
    QLineEdit* m_prizeName;
    QComboBox* m_picture;
    QComboBox* m_group;
    QComboBox* m_fontSize;
    QLineEdit* m_total;
    QLineEdit* m_accumul;
    QLineEdit* m_eachDraw;
    QLabel* m_explain;
    QLabel* m_filterText;
    QPushButton* m_btPicture;
    QPushButton* m_btFilter;
    QPushButton* m_btAdvanced;
    QCheckBox* m_signedInOnly;
    TPrizePicturePreview* m_preview;
    TfrmPrizeFilterListEdit* m_filter;
    TfrmPrizeAdvancedEdit* m_advanced;
};
