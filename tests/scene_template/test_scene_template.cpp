// SPDX-License-Identifier: GPL-3.0-or-later
#include "../draw_ui/DrawWindowFixture.h"

#include "core/migrate/TProgramMigration.h"
#include "draw/template/SceneTemplateFile.h"
#include "draw/ui/TSceneForm.h"
#include "draw/ui/TSceneTemplate.h"
#include "draw/ui/TSceneTemplateVocabulary.h"
#include "render/ui/SceneElementClasses.h"
#include "render/ui/TAColorLights.h"
#include "render/ui/TACouplets.h"
#include "render/ui/TAImage.h"
#include "render/ui/TAMarqueeText.h"
#include "storage/TextCodec.h"

#include <QSet>
#include <QTemporaryDir>

using namespace ComponentStream;

namespace {

// Returns an empty array when the file cannot be opened. saveRich's callers treat empty bytes as a
// failed save.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Creates an element by class name through SceneElementClasses as a child of the scene's panel,
// then names it and shows it. Templates, stacking lists and findChild lookups all identify
// elements by this objectName.
TAGraphicControl* add(TSceneObject& scene, const char* className, const QString& name)
{
    TAGraphicControl* element = SceneElementClasses::Create(QString::fromLatin1(className), scene.panel());
    EXPECT_TRUE(element) << className;
    element->setObjectName(name);
    element->show();
    return element;
}

} // namespace

class SceneTemplateTest : public DrawWindowTest
{
protected:
    // A scene with every custom class, each with values away from its
    // defaults, and system elements moved away from the layout.
    void buildRichScene(TSceneObject& s)
    {
        // LoadScene runs first so the layout exists. FreeCustomElements then drops the default
        // title labels, so only the elements added below are custom.
        s.LoadScene(); // layout and default titles
        s.FreeCustomElements();
        TSceneForm& f = *s.sceneForm();
        // These system-element changes are checked after a reload of the saved template (FormImage
        // geometry, LabelTitle offset 7).
        f.FormImage()->setGeometry(11, 22, 1500, 800);
        f.LabelTitle()->setOffset(7);
        f.MainButton()->setGeometry(1500, 900, 160, 52);

        // Every value set on this label differs from a fresh TALabel, so each one must be written
        // and then read back. The round-trip test checks the caption, font style and size, angle,
        // shadow offset and visible condition.
        auto* label = static_cast<TALabel*>(add(s, "TALabel", QStringLiteral("Title1")));
        label->setCaption(QStringLiteral("{主标题} 年会"));
        label->setGeometry(10, 20, 800, 70);
        TFont font = label->textFont();
        font.setName(QStringLiteral("黑体"));
        font.setSize(40);
        font.setStyle(fsBold | fsItalic);
        font.setColor(0x00D7FF);
        label->setTextFont(font);
        TAEffect effect = label->effect();
        effect.shadow().setEnabled(true);
        effect.shadow().setOffsetX(5);
        effect.gradual().setEnabled(true);
        effect.gradual().setEndColor(0x0000FF);
        effect.setAngle(-15);
        label->setEffect(effect);
        label->setVisibleCondition(vcRunTask);

        auto* marquee = static_cast<TAMarqueeText*>(add(s, "TAMarqueeText", QStringLiteral("Marquee1")));
        marquee->setCaption(QStringLiteral("恭喜发财 {中奖名单}"));
        marquee->setRollMode(rdShiftUpward);
        TMarqueeLace lace = marquee->marqueeLace();
        lace.setLaceStyle(lsStyle3);
        lace.setWidth(3);
        lace.setBeginColor(0x0000FF);
        marquee->setMarqueeLace(lace);
        marquee->setGeometry(100, 900, 900, 60);

        auto* lights = static_cast<TAColorLights*>(add(s, "TAColorLights", QStringLiteral("Lights1")));
        lights->setCols(12);
        lights->setRows(3);
        TColorItems items;
        // The round-trip test expects Item(1).centerColor() to be 0x00FF00, the second constructor
        // argument of the second item.
        items.Add(TColorItem(0x0000FF, 0xFFFFFF, 80));
        items.Add(TColorItem(0x00FFFF, 0x00FF00, 100));
        lights->setColorItems(items);
        TLightStyle style = lights->lightStyle();
        style.setLightShape(lsCircular);
        lights->setLightStyle(style);
        lights->setCaption(QStringLiteral("福"));
        lights->setGeometry(1600, 40, 240, 120);

        auto* couplet = static_cast<TACouplets*>(add(s, "TACouplets", QStringLiteral("Couplet1")));
        couplet->setCaption(QStringLiteral("春风得意"));
        couplet->setAlpha(60);
        couplet->setGeometry(20, 200, 80, 500);

        auto* image = static_cast<TAImage*>(add(s, "TAImage", QStringLiteral("Picture1")));
        image->setPictureName(QStringLiteral("logo.png"));
        image->setRotateAngle(90);
        image->setGeometry(30, 30, 64, 64);

        // These two only get a place, so their records hold the position and nothing else from
        // their own defaults.
        add(s, "TAButton", QStringLiteral("Button1"))->setGeometry(5, 5, 40, 20);
        add(s, "TATextImageList", QStringLiteral("List2"))->setGeometry(300, 300, 200, 200);
        // Stacking: the image goes behind the frame.
        image->lower();
        s.SendBackgroundToBack();
        // Loading always puts the system buttons on top.
        s.BringSystemButtonsToFront();
    }

    // Lists the panel's direct children in child order, which is the order lower and raise
    // rearrange. The background is skipped, so this reflects only elements a stacking list names.
    QStringList stackingNames(TSceneObject& s)
    {
        QStringList names;
        for (const TAGraphicControl* e : s.panel()->findChildren<TAGraphicControl*>(Qt::FindDirectChildrenOnly)) {
            if (e != s.background()) {
                names << e->objectName();
            }
        }
        return names;
    }

    // The name is appended with no separator, so TemplatePath must already end in one. The
    // shipped-template test sets a folder ending in '/'.
    QString templateFile(const QString& name) { return m_paths.TemplatePath + name; }

    // Saves the rich scene as "rich" from a scene of its own, the way the
    // designer does, and returns its bytes.
    QByteArray saveRich()
    {
        // A separate TSceneObject keeps the fixture's scene untouched. The empty template name
        // makes buildRichScene's LoadScene start from the plain layout.
        TSceneObject designer(&m_host, environment());
        designer.setTemplateName({});
        buildRichScene(designer);
        QString error;
        EXPECT_TRUE(designer.SaveTemplate(templateFile(QStringLiteral("rich")), &error)) << error.toStdString();
        // The stacking is taken before the designer scene is destroyed, so tests can compare it
        // with a scene that loads the file.
        m_richStacking = stackingNames(designer);
        return readAll(templateFile(QStringLiteral("rich")));
    }
    QStringList m_richStacking;
};

TEST_F(SceneTemplateTest, SavedTemplateLoadsBackToTheSameBytesAndLooks)
{
    const QByteArray bytes = saveRich();
    ASSERT_FALSE(bytes.isEmpty());
    const QStringList stacking = m_richStacking;

    // A second scene reads it.
    TSceneObject other(&m_host, environment());
    other.setHost(&m_sceneHost);
    other.setTemplateName(QStringLiteral("rich"));
    other.LoadScene();
    // m_sceneHost collects user-facing load messages. An empty list means the template loaded
    // without a reported fault.
    EXPECT_TRUE(m_sceneHost.messages.isEmpty()) << m_sceneHost.messages.join(u'\n').toStdString();
    // Capturing the loaded scene and serialising it must give the saved bytes, which shows that
    // load followed by capture changes no value, record order or stacking entry.
    EXPECT_EQ(TSceneTemplate::Capture(other).Serialize(), bytes);
    EXPECT_EQ(stackingNames(other), stacking);

    const auto* label = other.panel()->findChild<TALabel*>(QStringLiteral("Title1"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->caption(), QStringLiteral("{主标题} 年会"));
    EXPECT_EQ(label->textFont().style(), fsBold | fsItalic);
    EXPECT_EQ(label->textFont().size(), 40);
    EXPECT_EQ(label->effect().angle(), -15);
    EXPECT_EQ(label->effect().shadow().offsetX(), 5);
    EXPECT_EQ(label->visibleCondition(), vcRunTask);
    const auto* lights = other.panel()->findChild<TAColorLights*>(QStringLiteral("Lights1"));
    ASSERT_TRUE(lights);
    EXPECT_EQ(lights->colorItems().Count(), 2);
    EXPECT_EQ(lights->colorItems().Item(1).centerColor(), 0x00FF00);
    EXPECT_EQ(lights->lightStyle().lightShape(), lsCircular);
    EXPECT_EQ(lights->caption(), QStringLiteral("福"));
    const auto* marquee = other.panel()->findChild<TAMarqueeText*>(QStringLiteral("Marquee1"));
    ASSERT_TRUE(marquee);
    EXPECT_EQ(marquee->marqueeLace().laceStyle(), lsStyle3);
    EXPECT_EQ(marquee->rollMode(), rdShiftUpward);
    EXPECT_EQ(other.sceneForm()->FormImage()->geometry(), QRect(11, 22, 1500, 800));
    EXPECT_EQ(other.sceneForm()->LabelTitle()->offset(), 7);

    // The text form names the classes, properties and the stacking list.
    TSceneTemplateFile file;
    QString error;
    // ReadFile parses the saved file without a scene. Dump then shows the system records by class
    // name (FormImage is a TBImage), the dotted nested property names, and a trailing stacking
    // section.
    ASSERT_TRUE(TSceneTemplateFile::ReadFile(templateFile(QStringLiteral("rich")), &file, &error));
    const QString dump = file.Dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("object FormImage: TBImage\n  Left = 11\n"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("Font.Style = [fsBold, fsItalic]")));
    EXPECT_TRUE(dump.contains(QStringLiteral("MarqueeLace.LaceStyle = lsStyle3")));
    EXPECT_TRUE(dump.contains(QStringLiteral("object Lights1: TAColorLights")));
    EXPECT_TRUE(dump.contains(QStringLiteral("stacking\n  Picture1\n")));
}

TEST_F(SceneTemplateTest, DefaultValuesAreNotWritten)
{
    TALabel fresh;
    TALabel label;
    // Giving the label the same size as fresh shows that place properties are written even when
    // equal to the reference.
    label.setGeometry(0, 0, fresh.width(), fresh.height());
    TComponent record = TSceneTemplate::ElementRecord(label, &fresh);
    QList<QByteArray> names;
    for (const TProperty& p : record.properties) {
        names << p.name;
    }
    // Only the place, which every record keeps.
    EXPECT_EQ(names, (QList<QByteArray>{"Left", "Top", "Width", "Height"}));

    label.setAlignment(taCenter);
    label.setCaption(QStringLiteral("标题"));
    TFont font = label.textFont();
    font.setColor(0x123456);
    label.setTextFont(font);
    // ElementRecord compares against fresh and writes only the place plus differing properties.
    // Alignment was changed first, yet it comes last, so the output follows the writer's property
    // order, not the order of the setters.
    record = TSceneTemplate::ElementRecord(label, &fresh);
    names.clear();
    for (const TProperty& p : record.properties) {
        names << p.name;
    }
    EXPECT_EQ(names, (QList<QByteArray>{"Left", "Top", "Width", "Height", "Caption", "Font.Color", "Alignment"}));

    // Back to the default: gone again.
    label.setAlignment(fresh.alignment());
    record = TSceneTemplate::ElementRecord(label, &fresh);
    // Six is the four place properties plus Caption and Font.Color, now that Alignment matches
    // fresh again.
    EXPECT_EQ(record.properties.size(), 6u);
}

TEST_F(SceneTemplateTest, SwitchingFromTenCustomElementsToThreeLeavesThree)
{
    // Saves template "10" with ten labels and template "3" with three, each starting from a
    // freshly loaded scene. Loading "3" after "10" must leave three elements, so a load removes
    // custom elements that the new template lacks.
    for (const int count : {10, 3}) {
        scene().LoadScene();
        scene().FreeCustomElements();
        for (int i = 0; i < count; ++i) {
            add(scene(), "TALabel", QStringLiteral("L%1").arg(i));
        }
        QString error;
        ASSERT_TRUE(scene().SaveTemplate(templateFile(QString::number(count)), &error));
    }
    scene().setTemplateName(QStringLiteral("10"));
    scene().LoadScene();
    EXPECT_EQ(scene().CustomElements().size(), 10);
    scene().setTemplateName(QStringLiteral("3"));
    scene().LoadScene();
    EXPECT_EQ(scene().CustomElements().size(), 3);
    EXPECT_TRUE(m_sceneHost.messages.isEmpty());
}

TEST_F(SceneTemplateTest, AMissingFileGivesTheDefaultTitlesAndTheStateBeforeTheFirstTemplate)
{
    scene().LoadScene();
    const QRect title = form().LabelTitle()->geometry();
    const int offset = form().LabelTitle()->offset();
    saveRich();

    // Loading "rich" first changes LabelTitle's offset to 7, so its return to the layout values is
    // observable when the missing template loads.
    scene().setTemplateName(QStringLiteral("rich"));
    scene().LoadScene();
    ASSERT_EQ(form().LabelTitle()->offset(), 7);

    scene().setTemplateName(QStringLiteral("没有这个模板"));
    scene().LoadScene();
    EXPECT_TRUE(m_sceneHost.messages.isEmpty());
    EXPECT_EQ(form().LabelTitle()->offset(), offset);
    EXPECT_EQ(form().LabelTitle()->geometry(), title);
    // With no template file, the custom elements are the two default titles, {主标题} and {副标题}, and
    // no message is shown.
    const QList<TAGraphicControl*> custom = scene().CustomElements();
    ASSERT_EQ(custom.size(), 2);
    EXPECT_EQ(static_cast<TALabel*>(custom[0])->caption(), u"{主标题}");
    EXPECT_EQ(static_cast<TALabel*>(custom[1])->caption(), u"{副标题}");
}

TEST_F(SceneTemplateTest, SavingMovesNothing)
{
    buildRichScene(scene());
    const QStringList before = stackingNames(scene());
    QList<QRect> places;
    for (const TAGraphicControl* e : scene().panel()->findChildren<TAGraphicControl*>(Qt::FindDirectChildrenOnly)) {
        places << e->geometry();
    }
    QString error;
    ASSERT_TRUE(scene().SaveTemplate(templateFile(QStringLiteral("a")), &error));
    // Saving must not reorder, move or re-parent anything. The 7 custom elements are the seven
    // that buildRichScene adds.
    EXPECT_EQ(stackingNames(scene()), before);
    QList<QRect> after;
    for (const TAGraphicControl* e : scene().panel()->findChildren<TAGraphicControl*>(Qt::FindDirectChildrenOnly)) {
        after << e->geometry();
        EXPECT_EQ(e->parentWidget(), scene().panel());
    }
    EXPECT_EQ(after, places);
    EXPECT_EQ(scene().CustomElements().size(), 7);
}

TEST_F(SceneTemplateTest, AStackingListNamingAMissingElementReads)
{
    const QByteArray bytes = saveRich();
    // Appends two stacking names: GoneElement names no element and must be skipped silently, and
    // Title1 is raised to the top.
    writeAll(templateFile(QStringLiteral("rich")), bytes + "GoneElement\r\nTitle1\r\n");
    scene().setTemplateName(QStringLiteral("rich"));
    scene().LoadScene();
    EXPECT_TRUE(m_sceneHost.messages.isEmpty());
    // Title1 came to the front, then the system buttons above it.
    const QStringList names = stackingNames(scene());
    // After the stacking list is applied, the system buttons are raised again, so Title1 ends just
    // below CloseButton and MainButton.
    EXPECT_EQ(names.mid(names.size() - 3),
              (QStringList{QStringLiteral("Title1"), QStringLiteral("CloseButton"), QStringLiteral("MainButton")}));
}

TEST_F(SceneTemplateTest, DamagedFilesGiveTheLoadMessageAndLeaveAUsableScene)
{
    const QByteArray good = saveRich();
    QList<qsizetype> recordStarts;
    // Collects every "TPF0" signature offset in the saved rich template. Ten are expected, and
    // each gives two cut points below.
    for (qsizetype at = good.indexOf("TPF0"); at >= 0; at = good.indexOf("TPF0", at + 1)) {
        recordStarts << at;
    }
    ASSERT_EQ(recordStarts.size(), 10);

    QByteArray badLength = good;
    // Finds the Caption property with its value tag. The four bytes after that nine-byte match are
    // overwritten with a value far larger than the file, which should produce the "长度" reason.
    const qsizetype caption = badLength.indexOf(QByteArray("\x07"
                                                           "Caption\x12",
                                                           9));
    ASSERT_GT(caption, 0);
    badLength.replace(caption + 9, 4, QByteArray("\xff\xff\xff\x7f", 4));

    // The string replaces the first property of the first custom element. Per the test of default
    // values, records start with Left, so this is a string where a number belongs. The serialised
    // file stays well formed, so the fault appears only when the value is applied to an element.
    TSceneTemplateFile mistyped;
    QString error;
    ASSERT_TRUE(mistyped.Parse(good, &error));
    mistyped.panel.children.at(0).properties.at(0).value = TValue::String(QStringLiteral("左"));

    struct TCase
    {
        QString what;
        QByteArray bytes;
        QString reason;
    };
    QList<TCase> cases;
    for (qsizetype i = 0; i < recordStarts.size(); ++i) {
        // "Before" keeps only whole earlier records; for record 1 that is an empty file. "Inside"
        // keeps 9 bytes of the record. Both must report incomplete data ("数据不完整"), not the
        // missing-file default.
        cases.append({QStringLiteral("cut before record %1").arg(i + 1), good.left(recordStarts[i]), u"数据不完整"_qs});
        cases.append(
            {QStringLiteral("cut inside record %1").arg(i + 1), good.left(recordStarts[i] + 9), u"数据不完整"_qs});
    }
    cases.append({u"bad length"_qs, badLength, u"长度"_qs});
    QByteArray unknownClass = good;
    // Each renamed name keeps its length, so every length in the file stays valid and only the
    // class, property or system-record name check can fail.
    unknownClass.replace("TAMarqueeText", "TAMarqueeTexx");
    cases.append({u"unknown class"_qs, unknownClass, u"不支持的元素类"_qs});
    QByteArray unknownProperty = good;
    unknownProperty.replace("RollMode", "RollMods");
    cases.append({u"unknown property"_qs, unknownProperty, u"属性RollMods未知"_qs});
    cases.append({u"mistyped property"_qs, mistyped.Serialize(), u"的值类型不对"_qs});
    QByteArray wrongSystem = good;
    wrongSystem.replace("LabelTitle", "LabelTitlf");
    cases.append({u"system record out of place"_qs, wrongSystem, u"第2个系统元素记录应为LabelTitle"_qs});

    for (const TCase& c : cases) {
        writeAll(templateFile(QStringLiteral("bad")), c.bytes);
        // The setting is filled so the test can see that a failed load clears it.
        m_settings.SceneTemplate = QStringLiteral("bad");
        scene().setTemplateName(QStringLiteral("bad"));
        m_sceneHost.messages.clear();
        scene().LoadScene();
        ASSERT_EQ(m_sceneHost.messages.size(), 1) << c.what.toStdString();
        const QString& message = m_sceneHost.messages.first();
        EXPECT_TRUE(message.startsWith(QStringLiteral("场景模板\"bad\"载入失败！请退出软件重新运行一次\n错误信息\"")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.reason)) << c.what.toStdString() << ": " << message.toStdString();
        EXPECT_TRUE(m_settings.SceneTemplate.isEmpty());
        EXPECT_TRUE(scene().templateName().isEmpty());
        // The scene goes on: all system elements are there, and the next
        // load (a move or resize) gives no message again.
        EXPECT_EQ(scene().SystemElements().size(), 9);
        scene().LoadScene();
        EXPECT_EQ(m_sceneHost.messages.size(), 1) << c.what.toStdString();
        EXPECT_EQ(scene().CustomElements().size(), 2);
    }
}

TEST_F(SceneTemplateTest, RecordsReadBeforeTheFaultKeepTheirValues)
{
    scene().LoadScene();
    const QRect layoutTitle = form().LabelTitle()->geometry();
    const QByteArray good = saveRich();
    scene().setTemplateName({});
    scene().LoadScene(); // back to the state before the first template
    ASSERT_EQ(form().LabelTitle()->geometry(), layoutTitle);

    // Cut inside the third record: FormImage and LabelTitle were read.
    const qsizetype third = good.indexOf("TPF0", good.indexOf("TPF0", 4) + 4);
    writeAll(templateFile(QStringLiteral("cut")), good.left(third + 10));
    scene().setTemplateName(QStringLiteral("cut"));
    scene().LoadScene();
    ASSERT_EQ(m_sceneHost.messages.size(), 1);
    // These values come from the rich file, not the layout, because the scene was reset and
    // checked against layoutTitle just before.
    EXPECT_EQ(form().FormImage()->geometry(), QRect(11, 22, 1500, 800));
    EXPECT_EQ(form().LabelTitle()->offset(), 7);
}

TEST_F(SceneTemplateTest, EveryShippedTemplateLoadsAndWritesBackTheSameBytes)
{
    const QString folder = runDir() + QStringLiteral("/Template/");
    // Skips when the shipped templates are not present in the run folder, instead of failing.
    if (!QFileInfo::exists(folder + QStringLiteral("模板样式01(经典)"))) {
        GTEST_SKIP() << "the shipped templates are not built in " << folder.toStdString();
    }
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_GE(names.size(), 4);
    m_paths.TemplatePath = folder;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = readAll(folder + name);
        // At its design size the scene load scales nothing.
        TSceneTemplateFile file;
        QString error;
        ASSERT_TRUE(TSceneTemplateFile::ReadFile(folder + name, &file, &error)) << error.toStdString();
        QSize design;
        // The design size is read from the panel record's Width and Height properties. The host is
        // sized to it so the load scales nothing, which lets the captured bytes match the file.
        for (const TProperty& p : file.panel.properties) {
            if (p.name == "Width") {
                design.setWidth(int(p.value.integer));
            } else if (p.name == "Height") {
                design.setHeight(int(p.value.integer));
            }
        }
        m_host.resize(design);
        TSceneObject s(&m_host, environment());
        s.setHost(&m_sceneHost);
        s.setTemplateName(name);
        // ApplyAppearance(true) loads the named template. templateName staying set afterwards
        // shows that no fault cleared it.
        s.ApplyAppearance(true);
        EXPECT_TRUE(m_sceneHost.messages.isEmpty()) << m_sceneHost.messages.join(u'\n').toStdString();
        EXPECT_EQ(s.templateName(), name);
        EXPECT_EQ(TSceneTemplate::Capture(s).Serialize(), bytes);
        const auto* main = s.panel()->findChild<TALabel*>(QStringLiteral("MainTitle"));
        ASSERT_TRUE(main);
        EXPECT_EQ(main->caption(), u"{主标题}");
        // Every text element the template made reads its placeholders from
        // this scene's draw window.
        const QList<TATextControl*> texts = s.panel()->findChildren<TATextControl*>();
        EXPECT_GE(texts.size(), 4);
        for (const TATextControl* text : texts) {
            EXPECT_EQ(text->placeholderSource(), static_cast<const IPlaceholderSource*>(s.sceneForm()))
                << text->objectName().toStdString();
        }
        // GetCaption resolves placeholders against the current settings each time it is called.
        // Changing MainTitle after the load changes the result, while caption() keeps the raw
        // "{主标题}".
        m_settings.MainTitle = QStringLiteral("年会");
        EXPECT_EQ(main->GetCaption(), u"年会");
    }
}

TEST_F(SceneTemplateTest, AMigratedTemplateLosesWhatTheSceneLacksAndLoads)
{
    const QByteArray bytes = saveRich();
    TSceneTemplateFile file;
    QString error;
    ASSERT_TRUE(file.Parse(bytes, &error)) << error.toStdString();
    // customCount is taken before Flash1 is added, so it is the number of custom elements that
    // should survive migration.
    const std::size_t customCount = file.panel.children.size();
    // An old program's extras: a class, a property of a text and a property
    // of a system element that this program does not have.
    TComponent flash;
    flash.className = "TAFlashPlayer";
    flash.name = "Flash1";
    flash.properties.push_back({"Movie", TValue::String(QStringLiteral("片头.swf"))});
    file.panel.children.push_back(flash);
    file.stacking.append(QStringLiteral("Flash1"));
    for (TComponent& child : file.panel.children) {
        if (child.name == "Title1") {
            child.properties.push_back({"Glow", TValue::Integer(3)});
            child.properties.push_back({"Font.Blink", TValue::Boolean(true)});
        }
    }
    // The second system record is LabelTitle, as the expected report line
    // "LabelTitle（TBLabel）的属性Sparkle" shows.
    file.systemRecords.at(1).properties.push_back({"Sparkle", TValue::Boolean(true)});

    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old"));
    QDir().mkpath(old + QStringLiteral("/Template"));
    writeAll(old + QStringLiteral("/Template/旧模板"), file.Serialize());
    // The unchanged original makes it through untouched.
    writeAll(old + QStringLiteral("/Template/rich"), bytes);

    const TSceneTemplateVocabulary vocabulary;
    TMigrationOptions options;
    options.vocabulary = &vocabulary;
    // shippedFolder points at a path under the temporary folder that is never created.
    options.shippedFolder = dir.filePath(QStringLiteral("none"));
    const QString target = dir.filePath(QStringLiteral("new"));
    const TMigrationReport report = MigrateProgramFolder(old, target, options);
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    // Both files are counted as templates. The report must name the dropped class and the three
    // dropped properties, making 4 changes, while "rich" is copied byte for byte.
    EXPECT_EQ(report.templates, 2);
    const QString text = MigrationReportText(report);
    for (const char* expected : {"Flash1（TAFlashPlayer）", "Title1（TALabel）的属性Glow",
                                 "Title1（TALabel）的属性Font.Blink", "LabelTitle（TBLabel）的属性Sparkle"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    EXPECT_EQ(report.changed.size(), 4) << text.toStdString();
    EXPECT_EQ(readAll(target + QStringLiteral("/Template/rich")), bytes);

    // The scene reads it without an error and without the stranger.
    scene().FreeCustomElements();
    ASSERT_TRUE(TSceneTemplate().ReadTemplate(scene(), target + QStringLiteral("/Template/旧模板"), &error))
        << error.toStdString();
    EXPECT_EQ(std::size_t(scene().CustomElements().size()), customCount);
    EXPECT_FALSE(scene().panel()->findChild<QObject*>(QStringLiteral("Flash1")));
    const auto* label = scene().panel()->findChild<TALabel*>(QStringLiteral("Title1"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->caption(), QStringLiteral("{主标题} 年会"));
}
