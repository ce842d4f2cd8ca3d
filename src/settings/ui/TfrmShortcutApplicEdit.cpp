// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmShortcutApplicEdit.h"

#include "core/ui/TDialogParts.h"
#include "core/ui/TSharedDialogs.h"
#include "settings/TShortcutApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The fixed width shared by every text button built through makeButton.
constexpr int kButtonWidth = 88;

QPushButton* makeButton(const QString& text, const QString& name, QWidget* parent)
{
    return TDialogParts::MakeButton(text, name, parent, kButtonWidth);
}

// Wraps text in double quotes for messages, e.g. F5 becomes "F5".
QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

} // namespace

// The default message, confirm and browse hooks show real dialogs; setHooks can swap any of them.
TfrmShortcutApplicEdit::TfrmShortcutApplicEdit(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShortcutApplicEdit"));
    setWindowTitle(QStringLiteral("设置快捷应用"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_message = [this](const QString& text) { TSharedDialogs::ShowMsg(text, QMessageBox::Warning, this); };
    m_confirm = [this](const QString& text) { return TSharedDialogs::ConfirmMsg(text, QMessageBox::Question, this); };
    // Background pictures go through the shared picture opener, music gets an audio filter and
    // every other type gets all files.
    m_browse = [this](TType type) {
        if (type == atBackground) {
            return TSharedDialogs::OpenPictureFile(QStringLiteral("打开"), QString(), this);
        }
        QString filter;
        switch (type) {
        case atMusic:
            filter = QStringLiteral("音频文件(*.mp3 *.wav *.ogg *.mod)");
            break;
        default:
            filter = QStringLiteral("所有文件(*)");
            break;
        }
        return QFileDialog::getOpenFileName(this, QStringLiteral("打开"), QString(), filter);
    };

    // Users can reorder rows by dragging, and lines() reads the rows in their displayed order, so
    // that order is what gets returned.
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvApplic"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("执行应用"), QStringLiteral("快捷键")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->resizeSection(1, 130);
    m_list->setMinimumSize(560, 200);

    auto* group = new QGroupBox(QStringLiteral("添加快捷应用"), this);
    m_type = new QComboBox(group);
    m_type->setObjectName(QStringLiteral("cbType"));
    m_type->addItems({QStringLiteral("更换场景模板"), QStringLiteral("更换背景图片"), QStringLiteral("播放音乐"),
                      QStringLiteral("打开文档或运行软件")});
    // No type is chosen yet; setType or showEvent picks one before the dialog is used.
    m_type->setCurrentIndex(-1);
    m_key = new QComboBox(group);
    m_key->setObjectName(QStringLiteral("cbKey"));
    m_key->addItems(ShortcutApplicationKeyTexts());
    // No key starts selected, so Add makes the user pick one every time.
    m_key->setCurrentIndex(-1);
    m_key->setMaxVisibleItems(16);
    m_argumentLabel = new QLabel(group);
    m_template = new QComboBox(group);
    m_template->setObjectName(QStringLiteral("cbTemplate"));
    m_file = new QLineEdit(group);
    m_file->setObjectName(QStringLiteral("edFile"));
    m_browseButton = new QPushButton(QStringLiteral("..."), group);
    m_browseButton->setObjectName(QStringLiteral("btBrowse"));
    m_browseButton->setFixedWidth(32);
    m_loop = new QCheckBox(QStringLiteral("循环播放(&L)"), group);
    m_loop->setObjectName(QStringLiteral("chkLoop"));
    auto* add = makeButton(QStringLiteral("加入(&A)"), QStringLiteral("btAdd"), group);

    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("执行应用："), group), 0, 0);
    grid->addWidget(m_type, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("快捷键："), group), 0, 2);
    grid->addWidget(m_key, 0, 3);
    grid->addWidget(m_argumentLabel, 1, 0);
    auto* argument = new QHBoxLayout;
    argument->addWidget(m_template, 1);
    argument->addWidget(m_file, 1);
    argument->addWidget(m_browseButton);
    grid->addLayout(argument, 1, 1, 1, 3);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(m_loop);
    addRow->addStretch();
    addRow->addWidget(add);
    grid->addLayout(addRow, 2, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* remove = makeButton(QStringLiteral("删除(&D)"), QStringLiteral("btDelete"), this);
    auto* clear = makeButton(QStringLiteral("清空(&L)"), QStringLiteral("btClear"), this);
    // No default button: Return in the fields below belongs to "加入(&A)".
    auto* ok = makeButton(TDialogParts::OkText(), QStringLiteral("btOK"), this);
    auto* cancel = makeButton(TDialogParts::CancelText(), QStringLiteral("btCancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addWidget(clear);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // A type change swaps the argument widgets and the label beside them.
    connect(m_type, &QComboBox::currentIndexChanged, this, &TfrmShortcutApplicEdit::typeChanged);
    connect(add, &QPushButton::clicked, this, &TfrmShortcutApplicEdit::Add);
    connect(m_browseButton, &QPushButton::clicked, this, &TfrmShortcutApplicEdit::Browse);
    connect(remove, &QPushButton::clicked, this, &TfrmShortcutApplicEdit::DeleteRow);
    connect(clear, &QPushButton::clicked, this, &TfrmShortcutApplicEdit::ClearAll);
    connect(ok, &QPushButton::clicked, this, &TfrmShortcutApplicEdit::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    typeChanged();
}

// The caller's lines change only when the dialog is accepted; Cancel leaves them as they were.
bool TfrmShortcutApplicEdit::Edit(QStringList& lines, const QStringList& templateNames, TType type, QWidget* parent)
{
    TfrmShortcutApplicEdit dialog(parent);
    dialog.setLines(lines);
    dialog.setTemplateNames(templateNames);
    dialog.setType(type);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    lines = dialog.lines();
    return true;
}

// A null argument leaves the matching hook unchanged.
void TfrmShortcutApplicEdit::setHooks(TShowMessage message, TConfirmQuestion confirm, TBrowseFunc browse)
{
    if (message) {
        m_message = std::move(message);
    }
    if (confirm) {
        m_confirm = std::move(confirm);
    }
    if (browse) {
        m_browse = std::move(browse);
    }
}

// Each stored line is parsed with FromLine, and the row shows its action text and its key text.
void TfrmShortcutApplicEdit::setLines(const QStringList& lines)
{
    m_list->clear();
    for (const QString& line : lines) {
        const TShortcutApplication app = TShortcutApplication::FromLine(line);
        appendRow(app.actionText, app.keyText);
    }
}

// Rebuilds one "action=key" line per row in display order; a row reading X with key F5 gives
// "X=F5".
QStringList TfrmShortcutApplicEdit::lines() const
{
    QStringList result;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        result << item->text(0) + u'=' + item->text(1);
    }
    return result;
}

void TfrmShortcutApplicEdit::appendRow(const QString& action, const QString& key)
{
    auto* item = new QTreeWidgetItem(m_list, {action, key});
    // Rows can be dragged, but none accepts a drop, so a row can be moved between others but never
    // nested under one.
    item->setFlags((item->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
}

void TfrmShortcutApplicEdit::setType(TType type)
{
    m_type->setCurrentIndex(int(type));
}

// With no type set, it falls back to a template. The entry fields are cleared and the template
// list is refilled on every showing, with nothing selected.
void TfrmShortcutApplicEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_type->currentIndex() < 0) {
        m_type->setCurrentIndex(atTemplate);
    }
    typeChanged();
    m_file->clear();
    m_template->clear();
    m_template->addItems(m_templateNames);
    m_template->setCurrentIndex(-1);
}

void TfrmShortcutApplicEdit::typeChanged()
{
    const int type = m_type->currentIndex();
    // The index is clamped, so the -1 of "no choice" shows the first label.
    static const char16_t* const labels[] = {u"场景模板：", u"图片文件：", u"音乐文件：", u"文件名："};
    m_argumentLabel->setText(QString::fromUtf16(labels[std::clamp(type, 0, 3)]));
    // The "no choice" index also counts as a template here, so the template list is shown.
    const bool isTemplate = type <= atTemplate;
    m_template->setVisible(isTemplate);
    m_file->setVisible(!isTemplate);
    m_browseButton->setVisible(!isTemplate);
    // The loop box makes sense only for music.
    m_loop->setVisible(type == atMusic);
}

void TfrmShortcutApplicEdit::Browse()
{
    // Out-of-range indexes are clamped before being cast to TType, and the chosen path is stored
    // with forward slashes.
    const QString file = m_browse(TType(std::clamp(m_type->currentIndex(), 0, 3)));
    if (!file.isEmpty()) {
        m_file->setText(QDir::fromNativeSeparators(file));
    }
}

// The checks run in order: a key already in use, then a missing argument, then a missing file,
// then a missing key. A duplicate key is rejected first, even when the argument is empty.
void TfrmShortcutApplicEdit::Add()
{
    const QString key = m_key->currentIndex() >= 0 ? m_key->currentText() : QString();
    if (!key.isEmpty()) {
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            if (m_list->topLevelItem(i)->text(1) == key) {
                m_message(QStringLiteral("快捷键") + quoted(key) + QStringLiteral("已被使用，请选用其它快捷键！"));
                return;
            }
        }
    }
    // With no type chosen, the first type is used.
    const int type = std::max(m_type->currentIndex(), 0);
    QString argument;
    if (type == atTemplate) {
        if (m_template->currentIndex() < 0 || m_template->currentText().isEmpty()) {
            m_message(QStringLiteral("请选择场景模板！"));
            m_template->setFocus();
            return;
        }
        argument = m_template->currentText();
    } else {
        argument = m_file->text().trimmed();
        if (argument.isEmpty()) {
            // Entry 0 is never used, because the template type takes the other branch.
            static const char16_t* const empty[] = {u"", u"请选择图片文件！", u"请选择音乐文件！", u"请选择文件名！"};
            m_message(QString::fromUtf16(empty[type]));
            m_file->setFocus();
            return;
        }
        // An open-file entry may carry a quoted program with its arguments.
        const QString file = type == atOpenFile ? ResolveOpenTarget(argument).file : argument;
        // For an open-file entry, the existence check looks at the resolved program file, not the
        // whole command text.
        if (!QFileInfo(file).isFile()) {
            m_message(QStringLiteral("文件") + quoted(QDir::toNativeSeparators(file)) + QStringLiteral("不存在！"));
            m_file->setFocus();
            return;
        }
    }
    if (key.isEmpty()) {
        m_message(QStringLiteral("请选择快捷键！"));
        m_key->setFocus();
        return;
    }
    // Anything not matched by the cases below stays a template; music chooses between its looped
    // and plain kinds from the loop box.
    TShortcutKind kind = TShortcutKind::skTemplate;
    switch (type) {
    case atBackground:
        kind = TShortcutKind::skBackground;
        break;
    case atMusic:
        kind = m_loop->isChecked() ? TShortcutKind::skMusicLoop : TShortcutKind::skMusic;
        break;
    case atOpenFile:
        kind = TShortcutKind::skOpenFile;
        break;
    default:
        break;
    }
    appendRow(TShortcutApplication::ActionText(kind, argument), key);
    // After adding, the new row is scrolled into view and the inputs are cleared, so accept no
    // longer sees pending input.
    m_list->scrollToItem(m_list->topLevelItem(m_list->topLevelItemCount() - 1));
    m_template->setCurrentIndex(-1);
    m_key->setCurrentIndex(-1);
    m_file->clear();
}

// A row must be both current and selected; deleting the item removes it from the tree.
void TfrmShortcutApplicEdit::DeleteRow()
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected()) {
        m_message(QStringLiteral("请选择所要删除行！"));
        return;
    }
    if (m_confirm(QStringLiteral("确定删除当前记录？"))) {
        delete item;
    }
}

void TfrmShortcutApplicEdit::ClearAll()
{
    if (m_confirm(QStringLiteral("确定清除所有快捷应用？"))) {
        m_list->clear();
    }
}

// Input counts as not yet added when the file field has text or a template is selected; a chosen
// key alone does not count. The user must confirm before leaving with such input.
void TfrmShortcutApplicEdit::accept()
{
    const bool pending = !m_file->text().isEmpty() || m_template->currentIndex() >= 0;
    if (!pending || m_confirm(QStringLiteral("当前快捷应用设置尚未加入列表中(请按\"加入\"按钮)，是否确定退出？"))) {
        QDialog::accept();
    }
}
