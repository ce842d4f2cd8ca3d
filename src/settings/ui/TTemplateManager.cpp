// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TTemplateManager.h"

#include "core/TfrmPublic.h"
#include "settings/TTemplateFiles.h"
#include "settings/ui/TOptionsControls.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>

using OptionsControls::quoted;

namespace {

// The same filter is used for export and for both kinds of import.
const QString kTemplateFilter = QStringLiteral("模板文件(*.xmb)");

} // namespace

TTemplateManager::TTemplateManager(TfrmPublic& data, const TOptionsServices& services, const TOptionsPrompts& prompts,
                                   QComboBox* choice, QPushButton* editButton, QComboBox* background,
                                   std::function<void()> changed, QObject* parent)
    : QObject(parent)
    , m_data(data)
    , m_services(services)
    , m_prompts(prompts)
    , m_choice(choice)
    , m_edit(editButton)
    , m_background(background)
    , m_changed(std::move(changed))
{
    // The first five actions act on the selected template and are enabled by updateActions; the
    // import-as-new action after the separator does not need a selection.
    m_menu = new QMenu(m_choice->window());
    m_menu->setObjectName(QStringLiteral("pmTemplates"));
    m_menu->addAction(QStringLiteral("复制模板"), this, &TTemplateManager::CopyTemplate);
    m_menu->addAction(QStringLiteral("删除模板"), this, &TTemplateManager::DeleteTemplate);
    m_menu->addAction(QStringLiteral("模板重命名"), this, &TTemplateManager::RenameTemplate);
    m_menu->addAction(QStringLiteral("导出当前模板"), this, &TTemplateManager::ExportTemplate);
    m_menu->addAction(QStringLiteral("导入到当前模板"), this, &TTemplateManager::ImportIntoCurrentTemplate);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("导入到新建模板"), this, &TTemplateManager::ImportAsNewTemplate);
    connect(m_edit, &QPushButton::clicked, this, &TTemplateManager::EditTemplate);
}

QWidget* TTemplateManager::window() const
{
    return m_choice->window();
}

QString TTemplateManager::folder() const
{
    return m_data.paths().TemplatePath;
}

QString TTemplateManager::current() const
{
    // Empty when the combo has no current item, which every action treats as "nothing to do".
    return m_choice->currentIndex() >= 0 ? m_choice->currentText() : QString();
}

void TTemplateManager::fill(const QString& select)
{
    // The filling flag is restored to its earlier value instead of being cleared, so a fill nested
    // in another keeps the outer one's flag.
    const bool wasFilling = m_filling;
    m_filling = true;
    QStringList names = TemplateFiles::Names(folder());
    names.sort();
    m_choice->clear();
    m_choice->addItems(names);
    // The given name is selected if it exists; otherwise the first name is. With no templates the
    // index stays -1 and updateActions disables the actions.
    m_choice->setCurrentIndex(m_choice->findText(select));
    if (m_choice->currentIndex() < 0 && m_choice->count() > 0) {
        m_choice->setCurrentIndex(0);
    }
    m_filling = wasFilling;
    updateActions();
}

void TTemplateManager::updateActions()
{
    const bool selected = !current().isEmpty();
    m_edit->setEnabled(selected);
    const QList<QAction*> actions = m_menu->actions();
    // The index limit of 5 keeps the separator and the import-as-new action always enabled.
    for (int i = 0; i < actions.size() && i < 5; ++i) {
        actions[i]->setEnabled(selected);
    }
}

bool TTemplateManager::askNewName(const QString& caption, const QString& prompt, QString* name, const QString& initial)
{
    QString text = initial;
    if (!m_prompts.input(caption, prompt, text)) {
        return false;
    }
    text = text.trimmed();
    QStringList names;
    for (int i = 0; i < m_choice->count(); ++i) {
        names << m_choice->itemText(i);
    }
    // For a rename, an unchanged name ends silently, and the template's own name is left out of
    // the names CheckNewName compares against.
    if (!initial.isEmpty()) {
        if (text == initial) {
            return false;
        }
        names.removeAll(initial);
    }
    QString message;
    if (!TemplateFiles::CheckNewName(names, text, &message)) {
        m_prompts.show(message);
        return false;
    }
    *name = text;
    return true;
}

void TTemplateManager::EditTemplate()
{
    const QString name = current();
    if (name.isEmpty()) {
        return;
    }
    if (!m_services.designer) {
        m_prompts.show(QStringLiteral("场景设计器在此版本中不可用，无法编辑模板。"));
        return;
    }
    // The current background goes to the designer, and the owner is told of a change only when the
    // template was saved.
    if (m_services.designer(window(), name, m_background->currentText())) {
        m_changed();
    }
}

void TTemplateManager::NewTemplate()
{
    // The designer is checked before the name is asked, so the operator is not asked for a name
    // that cannot be used.
    if (!m_services.designer) {
        m_prompts.show(QStringLiteral("场景设计器在此版本中不可用，无法新建模板。"));
        return;
    }
    QString name;
    if (!askNewName(QStringLiteral("新建模板"), QStringLiteral("新建模板名称："), &name)) {
        return;
    }
    if (m_services.designer(window(), name, m_background->currentText())) {
        // The list is refilled after the save so the new template appears and is selected.
        fill(name);
        m_changed();
    }
}

void TTemplateManager::CopyTemplate()
{
    const QString from = current();
    QString name;
    if (from.isEmpty() || !askNewName(QStringLiteral("复制模板"), QStringLiteral("复制到新模板名称："), &name)) {
        return;
    }
    QString error;
    if (!TemplateFiles::Copy(folder(), from, name, &error)) {
        m_prompts.show(QStringLiteral("模板复制失败：") + error);
        return;
    }
    fill(name);
    m_changed();
    m_prompts.show(QStringLiteral("模板复制完成！"));
}

void TTemplateManager::DeleteTemplate()
{
    const QString name = current();
    if (name.isEmpty() || !m_prompts.confirm(QStringLiteral("确定删除模板") + quoted(name) + QStringLiteral("？"))) {
        return;
    }
    QString error;
    if (!TemplateFiles::Remove(folder(), name, &error)) {
        m_prompts.show(error);
        return;
    }
    // An empty name matches no item, so fill selects the first remaining template.
    fill(QString());
    m_changed();
}

void TTemplateManager::RenameTemplate()
{
    const QString from = current();
    QString name;
    if (from.isEmpty()
        || !askNewName(QStringLiteral("更改模板名称"), QStringLiteral("将模板名称更名为："), &name, from)) {
        return;
    }
    QString error;
    if (!TemplateFiles::Rename(folder(), from, name, &error)) {
        m_prompts.show(error);
        return;
    }
    fill(name);
    m_changed();
}

void TTemplateManager::ExportTemplate()
{
    const QString name = current();
    if (name.isEmpty()) {
        return;
    }
    // The proposed file name is the template's name with the .xmb extension; an empty result means
    // the dialog was cancelled.
    const QString file =
        m_prompts.saveChooser(QStringLiteral("导出模板"), kTemplateFilter, name + QStringLiteral(".xmb"));
    if (file.isEmpty()) {
        return;
    }
    QString error;
    if (!TemplateFiles::ExportTo(folder(), name, file, &error)) {
        m_prompts.show(QStringLiteral("模板导出失败：") + error);
        return;
    }
    m_prompts.show(QStringLiteral("模板导出成功！"));
}

void TTemplateManager::ImportIntoCurrentTemplate()
{
    const QString name = current();
    if (name.isEmpty()) {
        return;
    }
    const QString file = m_prompts.openChooser(QStringLiteral("导入模板"), kTemplateFilter);
    if (file.isEmpty()
        || !m_prompts.confirm(QStringLiteral("确定将文件导入到当前模板") + quoted(name)
                              + QStringLiteral("中？导入后原模板内容将被清除！"))) {
        return;
    }
    QString error;
    // The current template's content is replaced after the confirmation; the list of names is
    // unchanged, so no refill is needed.
    if (!TemplateFiles::ImportFrom(file, folder(), name, &error)) {
        m_prompts.show(QStringLiteral("模板导入失败：") + error);
        return;
    }
    m_changed();
    m_prompts.show(QStringLiteral("模板导入成功！"));
}

void TTemplateManager::ImportAsNewTemplate()
{
    const QString file = m_prompts.openChooser(QStringLiteral("导入模板"), kTemplateFilter);
    QString name;
    // The file is chosen before the name, so cancelling the file dialog asks nothing more.
    if (file.isEmpty() || !askNewName(QStringLiteral("导入新建模板"), QStringLiteral("导入新建模板名称："), &name)) {
        return;
    }
    QString error;
    if (!TemplateFiles::ImportFrom(file, folder(), name, &error)) {
        m_prompts.show(QStringLiteral("模板导入失败：") + error);
        return;
    }
    fill(name);
    m_changed();
    m_prompts.show(QStringLiteral("模板导入成功！"));
}
