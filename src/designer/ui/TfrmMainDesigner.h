// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/TSystemSettings.h"
#include "core/ui/TMessageHooks.h"
#include "core/ui/TSharedDialogs.h"
#include "designer/ui/TDesignerUndo.h"
#include "draw/TCurrentPrize.h"
#include "draw/template/ComponentStream.h"
#include "draw/ui/ISceneHost.h"
#include "draw/ui/TSceneEnvironment.h"

#include <QDialog>
#include <QHash>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class TAGraphicControl;
class TDesignerHook;
class TSceneObject;
class TfrmObjectInspector;
class TfrmPublic;

// "抽奖界面设计": the borderless full-screen window in which a scene template
// is designed. It shows the draw screen on a scene of its own (the system
// elements with sample texts, the template's custom elements and the chosen
// background), lets the operator add, select, move, resize, copy, paste,
// restack, hide, lock and delete elements, edit them in the object inspector,
// undo and redo each edit (Ctrl+Z, Ctrl+Y), and save the template. A tool bar
// along the bottom and the scene's context menu hold the commands.
class TfrmMainDesigner : public QDialog
{
    Q_OBJECT

public:
    // Command tags: 1..5 add an element of that kind, the others as named.
    enum TCommand {
        cmAddText = 1,
        cmAddPicture = 2,
        cmAddMarquee = 3,
        cmAddLights = 4,
        cmAddCouplets = 5,
        cmEdit = 11,
        cmEditText = 12,
        cmChoosePicture = 13,
        cmDelete = 14,
        cmCopy = 15,
        cmPaste = 16,
        cmPasteAttributes = 17,
        cmFront = 20,
        cmBack = 21,
        cmHide = 22,
        cmLock = 23,
        cmSelectAll = 24,
        cmClearSelection = 25,
        cmSave = 26,
        cmUndo = 30,
        cmRedo = 31,
    };

    // Where new and pasted elements start, and how far each next one moves.
    static constexpr QPoint kFirstPosition{200, 300};
    static constexpr QPoint kPositionStep{20, 20};

    // The dialogs the window asks through; tests replace them.
    struct TDialogs
    {
        // The text editor: true with the edited text on OK.
        std::function<bool(QString& text)> EditText;
        // The picture open dialog: true with the chosen file on OK.
        std::function<bool(QString& fileName)> ChoosePicture;
        TShowMessage Warn;
        TConfirmQuestion Confirm;
        std::function<TSharedDialogs::TAskResult(const QString& text)> AskSave;
    };

    explicit TfrmMainDesigner(const TSceneEnvironment& env, QWidget* parent = nullptr);
    ~TfrmMainDesigner() override;

    // Covers the screen, opens the template and runs modally; true when the
    // template was saved at least once.
    bool Execute(const QString& templateName, const QString& backgroundPicture);

    // The entry the options dialog and "corvala --design" use: designs the
    // template with the program's data module over the given background
    // picture (the options dialog's current choice, which may not be saved
    // yet).
    static bool DesignTemplate(TfrmPublic& data, QWidget* parent, const QString& templateName,
                               const QString& backgroundPicture);

    // A template name is a plain file name inside the template folder.
    static bool IsValidTemplateName(const QString& name);
    // The class name without its first letter and the smallest number that
    // no child of container has as its name (letter case ignored).
    static QString NewElementName(const QWidget* container, const QString& className);

    // Builds the scene for the template on this window (sized already) and
    // starts designing. False (and the operator is told) for a bad name.
    bool Open(const QString& templateName, const QString& backgroundPicture);
    // Ends designing and frees the scene.
    void CloseDesigner();

    void RunCommand(int tag);
    // Asks about unsaved changes and closes; false when the window stays.
    bool Exit();
    bool Save();
    void Undo();
    void Redo();

    TDialogs& dialogs() { return m_dialogs; }
    TSceneObject* scene() const { return m_scene.get(); }
    TDesignerHook* hook() const { return m_hook; }
    TfrmObjectInspector* inspector() const { return m_inspector; }
    QMenu* contextMenu() const { return m_menu; }
    QAction* action(int tag) const { return m_actions.value(tag); }
    QToolButton* button(const QString& caption) const;
    QString noteText() const;
    QWidget* toolBar() const { return m_toolBar; }
    QString templateName() const { return m_templateName; }
    QString templateFile() const;
    bool modified() const { return m_modified; }
    bool saved() const { return m_saved; }
    bool canUndo() const { return m_undo.CanUndo(); }
    bool canRedo() const { return m_undo.CanRedo(); }
    QPoint nextPosition() const { return m_nextPosition; }
    // The scene as template bytes now.
    QByteArray Snapshot() const;
    // Brings the menu's enabled, checked and shown states up to date (done
    // whenever the menu opens).
    void UpdateMenuState();

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class TSceneHost;

    void buildToolBar();
    void buildMenu();
    QAction* makeAction(int tag, const QString& caption, const QKeySequence& shortcut = {});
    void layoutToolBar();

    void addElement(int tag);
    void placeNewElement(TAGraphicControl* element);
    void advanceNextPosition();
    void editElement();
    void editText();
    void choosePicture();
    void deleteElement();
    void copyElement();
    void pasteElement();
    void pasteAttributes();
    void restack(bool front);
    void toggleHidden();
    void toggleLocked();

    TAGraphicControl* firstSelected() const;
    QList<TAGraphicControl*> selectedElements() const;
    bool isSystemElement(const TAGraphicControl* element) const;
    // The copied record: the system clipboard's when it holds one, else
    // the last copy made here.
    std::optional<ComponentStream::TComponent> copiedRecord() const;
    void setElementCommandsEnabled(bool enabled);
    void publishSelection();
    // A short note in the tool bar for a command that cannot run now.
    void note(const QString& text);
    // An edit finished: a new undo step when the scene changed.
    void Commit();
    void scheduleCommit();
    void restore(const QByteArray& state);
    void updateModified();

    TSceneEnvironment m_env;
    TSystemSettings m_settings;
    TCurrentPrize m_currentPrize;
    std::unique_ptr<TSceneHost> m_sceneHost;
    std::unique_ptr<TSceneObject> m_scene;
    TDesignerHook* m_hook = nullptr;
    TfrmObjectInspector* m_inspector = nullptr;
    QWidget* m_toolBar = nullptr;
    QLabel* m_stateLabel = nullptr;
    QLabel* m_noteLabel = nullptr;
    QMenu* m_menu = nullptr;
    QMenu* m_addMenu = nullptr;
    QHash<int, QAction*> m_actions;
    QList<QToolButton*> m_buttons;
    TDialogs m_dialogs;

    QString m_templateName;
    std::optional<ComponentStream::TComponent> m_copyBuffer;
    QPoint m_nextPosition = kFirstPosition;
    bool m_pasteOffset = false;
    bool m_modified = false;
    bool m_saved = false;
    bool m_closing = false;
    bool m_commitPending = false;
    TDesignerUndo m_undo;
    QByteArray m_savedBytes;
};
