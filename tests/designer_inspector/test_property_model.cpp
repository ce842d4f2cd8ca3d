// SPDX-License-Identifier: GPL-3.0-or-later
#include "InspectorFixture.h"

#include "designer/inspector/InspectorTables.h"
#include "designer/inspector/TPropertyDelegate.h"
#include "draw/template/ComponentStream.h"
#include "draw/ui/TSceneTemplate.h"

#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

// Captions of the rows under parent, in order.
QStringList captions(const TPropertyModel& model, const QModelIndex& parent = {})
{
    // Reads column 0 of each direct child of parent through the display role, so the list holds
    // what the grid shows. It does not descend into nested rows.
    QStringList out;
    for (int i = 0; i < model.rowCount(parent); ++i) {
        out << model.index(i, 0, parent).data().toString();
    }
    return out;
}

// Every dotted path the grid shows.
QList<QByteArray> allPaths(const TPropertyModel& model, const QModelIndex& parent = {})
{
    QList<QByteArray> out;
    // Walks depth-first, adding each row's path before its children's, so nested rows such as
    // "Font.Name" appear in the list too.
    for (int i = 0; i < model.rowCount(parent); ++i) {
        const QModelIndex at = model.index(i, 0, parent);
        out << model.propertyPath(at);
        out << allPaths(model, at);
    }
    return out;
}

} // namespace

TEST_F(InspectorTest, ListsOnlyTheCaptionedPropertiesInDeclarationOrder)
{
    model.SetObjects({label});
    const QStringList top = captions(model);
    // Only the first four captions are checked for order. The remaining ones below are checked
    // only for being present somewhere among the top-level rows.
    EXPECT_EQ(top.mid(0, 4), (QStringList{u"X坐标"_s, u"Y坐标"_s, u"宽度"_s, u"高度"_s}));
    for (const char* caption : {"文字内容", "设置字体格式", "设置字体特效", "文字水平对齐", "文字垂直对齐",
                                "文字排列方向", "背景填充颜色", "指定可见条件", "是否锁定", "文字偏移"}) {
        EXPECT_TRUE(top.contains(QString::fromUtf8(caption))) << caption;
    }
    const QList<QByteArray> paths = allPaths(model);
    // allPaths recurses, so a hidden nested path like "Font.Pitch" would be caught even though it
    // sits under a visible parent row.
    for (const char* hidden : {"Name", "Tag", "Cursor", "Hint", "HelpType", "CName", "Font.Pitch", "Effect.Shadow"}) {
        EXPECT_FALSE(paths.contains(hidden)) << hidden;
    }
    // QWidget's own lower-case "width"/"font" never come in through the
    // case-insensitive captions.
    EXPECT_EQ(paths.count("Width"), 1);
    // A count of exactly one means the element's property and any differently-cased QWidget
    // property of the same name never both produce a row.
    EXPECT_EQ(paths.count("Font"), 1);
}

TEST_F(InspectorTest, ObjectRowsShowHintsAndNestTheirProperties)
{
    model.SetObjects({label});
    // Object-valued rows show a fixed hint in the value column instead of a value read from the
    // object.
    EXPECT_EQ(shown("Font"), "(双击设置字体)");
    EXPECT_EQ(shown("Effect"), "(双击设置字体特效)");
    // The captions helper lists the children of the index it is given, so the column-0 sibling of
    // the found row is passed as the parent.
    const QModelIndex font = row("Font").siblingAtColumn(0);
    // The size in points, not the raw pixel height; no Windows charset.
    EXPECT_EQ(captions(model, font), (QStringList{u"颜色"_s, u"字体名称"_s, u"大小"_s, u"字形"_s}));
    EXPECT_EQ(captions(model, row("Font.Style").siblingAtColumn(0)),
              (QStringList{u"粗体"_s, u"斜体"_s, u"下划线"_s, u"删除线"_s}));
    EXPECT_EQ(captions(model, row("Effect").siblingAtColumn(0)),
              (QStringList{u"不透明度"_s, u"水平镜像显示"_s, u"垂直镜像显示"_s}));
    EXPECT_EQ(shown("Font.Name"), "宋体");
    // The expected text comes from TFont::size, so it follows whatever size the fixture's label
    // starts with.
    EXPECT_EQ(shown("Font.Size"), QString::number(label->textFont().size()));
    EXPECT_FALSE(row("Font.Charset").isValid());
    EXPECT_FALSE(row("Font.Height").isValid());
    EXPECT_TRUE(row("Height").isValid()) << "the element's own height stays";

    // What is not shown is kept as stored when the font is edited.
    TFont gb = label->textFont();
    // Charset 134 is stored on the element before SetObjects, so the model inspects a font whose
    // charset has no row in the grid.
    gb.setCharset(134);
    label->setTextFont(gb);
    model.SetObjects({label});
    QString error;
    // Editing only the size writes the whole font back. The charset check below shows the value
    // built for that write starts from the stored font, not from the shown rows alone.
    ASSERT_TRUE(model.setValueText(row("Font.Size"), u"28"_s, &error)) << error.toStdString();
    EXPECT_EQ(label->textFont().size(), 28);
    EXPECT_EQ(label->textFont().charset(), 134);

    // Switching to the light board rebuilds the rows for that element alone.
    model.SetObjects({lights});
    EXPECT_EQ(shown("ColorItems"), "(双击设置灯光颜色)");
    // Unlike Font and Effect, the LightStyle row shows an empty value rather than a hint, while
    // still nesting its own rows.
    EXPECT_EQ(shown("LightStyle"), QString());
    EXPECT_EQ(captions(model, row("LightStyle").siblingAtColumn(0)),
              (QStringList{u"灯光样式"_s, u"灯光亮度"_s, u"描边线不透明度"_s, u"边框线不透明度"_s, u"文字内容"_s,
                           u"字体名称"_s, u"字形"_s}));
    // A light board keeps no caption or font of its own in templates: showing
    // them would offer edits that a save drops.
    EXPECT_FALSE(row("Caption").isValid());
    EXPECT_FALSE(row("Font").isValid());
}

// One parameter row: the element's objectName in the fixture panel, the dotted property path, the
// caption typed and expected back, and the integer the property must then hold.
struct TValueCase
{
    const char* element;
    QByteArray path;
    const char* shownName;
    qint64 stored;
};

class ValueNameTest
    : public InspectorTest
    , public ::testing::WithParamInterface<TValueCase>
{
};

// Each shown name is offered, accepted and translated to the stored value,
// and the stored value reads back as the same name.
TEST_P(ValueNameTest, ShownNameRoundTrips)
{
    const TValueCase& c = GetParam();
    // Elements are looked up by objectName among the fixture panel's descendants, so a misspelt
    // name fails the ASSERT rather than crashing.
    QObject* element = panel.findChild<QObject*>(QString::fromLatin1(c.element));
    ASSERT_TRUE(element);
    model.SetObjects({element});
    const QModelIndex at = row(c.path);
    ASSERT_TRUE(at.isValid()) << c.path.constData();
    // Set rows have no pick list. Integer rows may accept a name without listing it, so either the
    // name is listed or the row is an integer.
    if (model.kind(at) != TPropertyKind::pkSet) {
        EXPECT_TRUE(model.pickList(at).contains(QString::fromUtf8(c.shownName))
                    || model.kind(at) == TPropertyKind::pkInteger);
    }
    QString error;
    ASSERT_TRUE(model.setValueText(at, QString::fromUtf8(c.shownName), &error)) << error.toStdString();
    // ReadPath reads the property straight from the object along the split path, bypassing the
    // model's display text, so this checks the stored number itself.
    EXPECT_EQ(TPropertyModel::ReadPath(element, c.path.split('.')).toLongLong(), c.stored);
    EXPECT_EQ(shown(c.path), QString::fromUtf8(c.shownName));
}

// Booleans are stored as 0 and 1. Colours are stored with red in the lowest byte (the $00BBGGRR
// form the colour test describes), so "红色" is 0x0000FF and "橙色" is 0x4080FF.
INSTANTIATE_TEST_SUITE_P(
    Names, ValueNameTest,
    ::testing::Values(TValueCase{"Label1", "Alignment", "水平居中", taCenter},
                      TValueCase{"Label1", "Layout", "下对齐", tlBottom},
                      TValueCase{"Label1", "Direction", "垂直排列", fdVertical},
                      TValueCase{"Label1", "VisibleCondition", "显示中奖名单时可见", vsShowWinner},
                      TValueCase{"Label1", "GradualStyle", "径向渐变", gsRadial},
                      TValueCase{"Label1", "AutoSize", "是", 1}, TValueCase{"Label1", "FillColor", "红色", 0x0000FF},
                      TValueCase{"Label1", "Font.Color", "橙色", 0x4080FF},
                      TValueCase{"Label1", "Effect.HorzMirror", "是", 1},
                      TValueCase{"Marquee1", "RollMode", "上下来回滚动", rdUpDown},
                      TValueCase{"Marquee1", "MarqueeLace.LaceStyle", "花边样式3", lsStyle3},
                      TValueCase{"Marquee1", "MarqueeLace.GradualMode", "右对角渐变", gmRightDiagonal},
                      TValueCase{"Marquee1", "MarqueeLace.BeginColor", "浅蓝色", 0xFFFF00},
                      TValueCase{"Lights1", "TransformMode", "四边到中间变换", tmAroundMid},
                      TValueCase{"Lights1", "LightStyle.LightShape", "爱心", lsHeart},
                      TValueCase{"Lights1", "OnlyDisplayFrame", "是", 1}, TValueCase{"Image1", "Stretch", "否", 0}));

// Pick lists follow the order of the name tables, so a caption's position need not match the
// stored enum value.
TEST_F(InspectorTest, PickListsFollowTheNameTablesNotTheOrdinals)
{
    model.SetObjects({label});
    // Exactly three layout captions, in table order.
    EXPECT_EQ(model.pickList(row("Layout")), (QStringList{u"上对齐"_s, u"下对齐"_s, u"垂直居中"_s}));
    EXPECT_EQ(model.pickList(row("AutoSize")), (QStringList{u"否"_s, u"是"_s}));
    const QStringList colors = model.pickList(row("FillColor"));
    // The colour table holds 18 named colours, with black first and light blue last.
    ASSERT_EQ(colors.size(), 18);
    EXPECT_EQ(colors.first(), "黑色");
    EXPECT_EQ(colors.last(), "浅蓝色");
    model.SetObjects({lights});
    const QStringList modes = model.pickList(row("TransformMode"));
    // These two captions must sit at positions 6 and 7 of the transform-mode list.
    EXPECT_EQ(modes.indexOf("四边到中间变换"), 6);
    EXPECT_EQ(modes.indexOf("左对角到中间变换"), 7);
}

TEST_F(InspectorTest, ColorValuesOutsideTheTableAreTakenAsTypedAndJunkIsRefused)
{
    model.SetObjects({label});
    // Each case gives the text typed, the TColor it must store and the text the grid must then
    // show.
    struct
    {
        const char* typed;
        TColor stored;
        const char* shown;
    } cases[] = {
        // Colours without a name read as #RRGGBB beside their swatch, not as
        // the raw stored $00BBGGRR.
        {"$00123456", 0x123456, "#563412"},
        {"#FF8000", 0x0080FF, "#FF8000"},
        {"$00FFDC00", 0xFFDC00, "#00DCFF"},
        {"$8000000F", static_cast<TColor>(0x8000000Fu), "$8000000F"},
        {"0xFF", 0xFF, "红色"},
        {"255", 0xFF, "红色"},
    };
    for (const auto& c : cases) {
        QString error;
        ASSERT_TRUE(model.setValueText(row("FillColor"), QString::fromLatin1(c.typed), &error)) << c.typed;
        EXPECT_EQ(label->fillColor(), c.stored) << c.typed;
        EXPECT_EQ(shown("FillColor"), QString::fromUtf8(c.shown)) << c.typed;
    }
    // The spy shows that refused input never announces an edit. The count is checked after all the
    // junk cases.
    QSignalSpy before(&model, &TPropertyModel::BeforePropertyEdit);
    // An unknown name, a non-hex digit, empty text and a number too wide for 32 bits. Each must be
    // refused with a message mentioning colour.
    for (const char* junk : {"蓝绿", "$GG0000", "", "99999999999"}) {
        QString error;
        EXPECT_FALSE(model.setValueText(row("FillColor"), QString::fromUtf8(junk), &error)) << junk;
        EXPECT_TRUE(error.contains(u"颜色"_s)) << error.toStdString();
    }
    // The last accepted case stored 0xFF, and no refusal changed it.
    EXPECT_EQ(label->fillColor(), 0xFF);
    EXPECT_EQ(before.count(), 0);
}

// A text colour under a gradient effect changes nothing on screen: the grid
// says so beside the colour, without making the note part of the value.
TEST_F(InspectorTest, TextColourUnderAGradientSaysItIsNotDrawn)
{
    // With two objects inspected and no gradient enabled on either, the text colour row has no
    // note.
    model.SetObjects({label, marquee});
    EXPECT_TRUE(row("Font.Color").data(TPropertyModel::kNoteRole).toString().isEmpty());

    // The effect is copied, changed and set back as a whole. Refresh then makes the model read the
    // new state.
    TAEffect gradient = marquee->effect();
    gradient.gradual().setEnabled(true);
    marquee->setEffect(gradient);
    model.Refresh();
    const QModelIndex colour = row("Font.Color");
    const QString note = colour.data(TPropertyModel::kNoteRole).toString();
    EXPECT_TRUE(note.contains(u"渐变色"_s)) << note.toStdString();
    // The note lives in kNoteRole and the tooltip only. The display text, which is the value an
    // editor starts from, does not contain it.
    EXPECT_FALSE(colour.data(Qt::DisplayRole).toString().contains(note));
    EXPECT_TRUE(colour.data(Qt::ToolTipRole).toString().contains(u"渐变色生效中"_s));
    // Only the text colour row gets the note. FillColor stays plain even though the gradient is
    // on.
    EXPECT_TRUE(row("FillColor").data(TPropertyModel::kNoteRole).toString().isEmpty()) << "only the text colour";

    // The grid shows it after the value; an editor opened there holds the value only.
    TPropertyDelegate delegate;
    QStyleOptionViewItem option;
    // initStyleOption builds the painted text, which ends with the note after the value.
    delegate.initStyleOption(&option, colour);
    EXPECT_TRUE(option.text.endsWith(note)) << option.text.toStdString();

    // Inspecting the label alone drops the note, because only the marquee has the gradient
    // enabled.
    model.SetObjects({label});
    EXPECT_TRUE(row("Font.Color").data(TPropertyModel::kNoteRole).toString().isEmpty());
}

TEST_F(InspectorTest, IntegersOutsideTheirTypeAreRefusedWithTheRange)
{
    model.SetObjects({label});
    QString error;
    // Border accepts 0 to 255. Out-of-range input is refused with a message naming both bounds.
    EXPECT_FALSE(model.setValueText(row("Border"), QStringLiteral("300"), &error));
    EXPECT_TRUE(error.contains(u"0"_s) && error.contains(u"255"_s)) << error.toStdString();
    // Non-numeric text is refused as well, and the starting border of 1 is left untouched.
    EXPECT_FALSE(model.setValueText(row("Border"), QStringLiteral("abc"), &error));
    EXPECT_EQ(label->border(), 1);
    EXPECT_TRUE(model.setValueText(row("Border"), QStringLiteral("12"), &error));
    EXPECT_EQ(label->border(), 12);
    // Offset accepts negative values, unlike Border.
    EXPECT_TRUE(model.setValueText(row("Offset"), QStringLiteral("-7"), &error));
    EXPECT_EQ(label->offset(), -7);
}

TEST_F(InspectorTest, StyleSetShowsCaptionsAndEachBitIsABooleanRow)
{
    model.SetObjects({label});
    // The style is set on the element directly, so Refresh is needed for the model to reread it.
    TFont font = label->textFont();
    font.setStyle(fsItalic | fsStrikeOut);
    label->setTextFont(font);
    model.Refresh();
    // A set shows as a bracketed, comma-separated list of the captions of its set bits.
    EXPECT_EQ(shown("Font.Style"), "[斜体,删除线]");
    // Each bit has its own boolean row, addressed by the enum name under the set's path.
    EXPECT_EQ(shown("Font.Style.fsBold"), "否");
    QString error;
    // Setting one bit ORs it into the bits already stored, leaving the other two as they were.
    ASSERT_TRUE(model.setValueText(row("Font.Style.fsBold"), QStringLiteral("是"), &error));
    EXPECT_EQ(label->textFont().style(), fsBold | fsItalic | fsStrikeOut);
    ASSERT_TRUE(model.setValueText(row("Font.Style.fsStrikeOut"), QStringLiteral("否"), &error));
    EXPECT_EQ(label->textFont().style(), fsBold | fsItalic);
    EXPECT_EQ(shown("Font.Style"), "[粗体,斜体]");
}

TEST_F(InspectorTest, SeveralObjectsShareTheirCommonRowsAndEachGetsTheEdit)
{
    // Both elements share Left = 10 but differ in Top (20 against 50). This gives one common and
    // one differing value.
    label->setGeometry(10, 20, 100, 30);
    image->setGeometry(10, 50, 100, 30);
    model.SetObjects({label, image});
    EXPECT_TRUE(row("Left").isValid());
    EXPECT_TRUE(row("FillColor").isValid());
    EXPECT_FALSE(row("Caption").isValid()); // the picture has none
    EXPECT_FALSE(row("Stretch").isValid()); // the label has none
    EXPECT_EQ(shown("Left"), "10");
    EXPECT_EQ(shown("Top"), QString()); // differs between them

    QSignalSpy before(&model, &TPropertyModel::BeforePropertyEdit);
    QSignalSpy edited(&model, &TPropertyModel::PropertyEdited);
    QString error;
    // One commit on two objects gives a single BeforePropertyEdit and one PropertyEdited per
    // object, in selection order.
    ASSERT_TRUE(model.setValueText(row("Left"), QStringLiteral("77"), &error));
    EXPECT_EQ(label->x(), 77);
    EXPECT_EQ(image->x(), 77);
    EXPECT_EQ(before.count(), 1);
    ASSERT_EQ(edited.count(), 2);
    // PropertyEdited carries the object as argument 0 and the property path as argument 1.
    EXPECT_EQ(edited.at(0).at(1).toByteArray(), "Left");
    EXPECT_EQ(edited.at(1).at(0).value<QObject*>(), image);

    // Committing the value the objects already hold is no edit.
    ASSERT_TRUE(model.setValueText(row("Left"), QStringLiteral("77"), &error));
    EXPECT_EQ(before.count(), 1);
}

TEST_F(InspectorTest, ClearingRefreshingAndLosingTheObject)
{
    model.SetObjects({label});
    // The move bypasses the model entirely. The value still shows, because display data is read
    // from the object each time it is asked for.
    label->move(40, 41);
    EXPECT_EQ(shown("Left"), "40"); // values are read when asked
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Refresh signals dataChanged so views repaint values changed behind the model's back.
    model.Refresh();
    EXPECT_GT(changed.count(), 0);

    // An empty object list leaves no rows.
    model.SetObjects({});
    EXPECT_EQ(model.rowCount(), 0);

    // An element deleted in the designer leaves the grid at once.
    model.SetObjects({marquee, lights});
    // A persistent index is kept so the rebuild after the deletion can be observed on it.
    const QPersistentModelIndex step(row("Left"));
    ASSERT_TRUE(step.isValid());
    // Deleting the marquee invalidates even the Left row that the light board shares. Nulling the
    // member keeps the fixture from pointing at a deleted object.
    delete marquee;
    marquee = nullptr;
    EXPECT_FALSE(step.isValid());
    EXPECT_EQ(model.Objects(), QList<QObject*>{lights});
    // TransformMode exists only on the light board, which shows the rows now come from that
    // element alone.
    EXPECT_TRUE(row("TransformMode").isValid()); // the rest is inspected alone
}

// Edits made through the grid are what a saved template holds: the element
// written to a record, the record's bytes read back and applied to a fresh
// element of the same class give the edited values.
TEST_F(InspectorTest, EditsSurviveSavingAndLoadingTheTemplateRecord)
{
    // A property path and the text typed into its row.
    struct TEdit
    {
        QByteArray path;
        const char* text;
    };
    struct TElementEdits
    {
        TAGraphicControl* element;
        std::vector<TEdit> edits;
    };
    // Each element gets edits across plain, nested, set-bit, colour and named-value rows.
    const std::vector<TElementEdits> all = {
        {label,
         {{"Left", "15"},
          {"Caption", "{主标题}\r\n第二行"},
          {"FillColor", "紫色"},
          {"StratAlpha", "60"},
          {"Font.Name", "黑体"},
          {"Font.Size", "36"},
          {"Font.Style.fsUnderline", "是"},
          {"Font.Color", "$00336699"},
          {"Effect.Alpha", "55"},
          {"Alignment", "右对齐"},
          {"VisibleCondition", "执行抽奖任务或中奖名单隐藏"},
          {"Offset", "-4"}}},
        {marquee,
         {{"RollMode", "分页上移滚动"},
          {"Step", "9"},
          {"PageInterval", "4"},
          {"MarqueeLace.LaceStyle", "花边样式7"},
          {"MarqueeLace.Width", "6"},
          {"MarqueeLace.EndColor", "绿色"}}},
        {lights,
         {{"Rows", "3"},
          {"Cols", "12"},
          {"TransformMode", "随机变换"},
          {"ReverseTrans", "是"},
          {"LightStyle.LightShape", "五角星"},
          {"LightStyle.Brightness", "80"},
          {"LightStyle.FontName", "楷体"},
          {"LightStyle.Style.fsBold", "是"}}},
        {image, {{"PictureName", "/tmp/none.png"}, {"RotateAngle", "90"}, {"Proportional", "是"}}},
    };
    for (const TElementEdits& target : all) {
        model.SetObjects({target.element});
        for (const TEdit& edit : target.edits) {
            QString error;
            ASSERT_TRUE(model.setValueText(row(edit.path), QString::fromUtf8(edit.text), &error))
                << edit.path.constData() << ' ' << error.toStdString();
        }
        // Record built from the edited element, serialised to bytes, then parsed back. This runs
        // the whole save and load path through bytes, not just an in-memory copy.
        const ComponentStream::TComponent record = TSceneTemplate::ElementRecord(*target.element);
        QByteArray bytes;
        ComponentStream::WriteRecord(bytes, record);
        ComponentStream::TReader reader(bytes);
        ComponentStream::TComponent readBack;
        QString error;
        ASSERT_TRUE(reader.ReadRecord(&readBack, &error)) << error.toStdString();

        // otherPanel is declared before fresh, so fresh is destroyed first. The panel then does
        // not delete the element a second time.
        QWidget otherPanel;
        std::unique_ptr<TAGraphicControl> fresh(
            qobject_cast<TAGraphicControl*>(target.element->metaObject()->newInstance(Q_ARG(QWidget*, &otherPanel))));
        ASSERT_TRUE(fresh);
        ASSERT_TRUE(TSceneTemplate::ApplyRecord(*fresh, readBack, &error)) << error.toStdString();
        // Loaded runs after every property has been applied, as the loading step that follows
        // ApplyRecord.
        fresh->Loaded();

        // A second model over the fresh element lets the shown text of each edited path be
        // compared between original and loaded element.
        TPropertyModel loaded;
        loaded.SetObjects({fresh.get()});
        for (const TEdit& edit : target.edits) {
            EXPECT_EQ(loaded.indexOf(edit.path).data().toString(), row(edit.path).data().toString())
                << target.element->metaObject()->className() << '.' << edit.path.constData();
        }
        // The whole Font value is also compared, which covers parts the grid hides, such as the
        // charset.
        EXPECT_EQ(TPropertyModel::ReadPath(fresh.get(), {"Font"}), TPropertyModel::ReadPath(target.element, {"Font"}));
    }
    // The original element still holds its edits after being written out.
    EXPECT_EQ(label->caption(), "{主标题}\r\n第二行");
    // The typed $00336699 is stored without byte swapping.
    EXPECT_EQ(label->textFont().color(), 0x336699);
}
