// SPDX-License-Identifier: GPL-3.0-or-later
#include "InspectorTables.h"

#include <QHash>

#include <limits>

namespace InspectorTables {

namespace {

// One grid row: the property name as read from the object and the Chinese caption the grid shows,
// both static literals.
struct TCaption
{
    const char* name;
    const char* caption;
};

// Listed properties in the order the grid shows them within one level.
constexpr TCaption kCaptions[] = {
    {"Left", "X坐标"},
    {"Top", "Y坐标"},
    {"Width", "宽度"},
    {"Height", "高度"},
    {"Caption", "文字内容"},
    {"PictureName", "图片文件"},
    {"Font", "设置字体格式"},
    {"Charset", "字符集"},
    {"FontName", "字体名称"},
    {"Size", "大小"},
    {"Style", "字形"},
    {"Effect", "设置字体特效"},
    {"Direction", "文字排列方向"},
    {"Alignment", "文字水平对齐"},
    {"Layout", "文字垂直对齐"},
    {"Color", "颜色"},
    {"FillColor", "背景填充颜色"},
    {"StratAlpha", "颜色起始不透明度"},
    {"EndAlpha", "颜色结束不透明度"},
    {"GradualStyle", "颜色渐变方式"},
    {"Border", "边距"},
    {"Offset", "文字偏移"},
    {"AutoSize", "自动大小"},
    {"UserVisible", "是否可见"},
    {"VisibleCondition", "指定可见条件"},
    {"Locked", "是否锁定"},
    {"OutLineVisible", "是否显示边框"},
    {"OutLineColor", "边框颜色"},
    {"Stretch", "允许拉伸图像"},
    {"RotateAngle", "图像旋转角度"},
    {"HorzMirror", "水平镜像显示"},
    {"VertMirror", "垂直镜像显示"},
    {"RollMode", "文字滚动方式"},
    {"Step", "滚动速度"},
    {"PageInterval", "静止显示时间/秒"},
    {"MarqueeLace", "设置滚动花边"},
    {"LaceStyle", "花边样式"},
    {"BeginColor", "起始颜色"},
    {"EndColor", "结束颜色"},
    {"Alpha", "不透明度"},
    {"GradualMode", "颜色渐变模式"},
    {"GraduaWidth", "颜色渐变宽度"},
    {"Rows", "灯光每列个数"},
    {"Cols", "灯光每行个数"},
    {"RowSpacing", "行间隔距离"},
    {"ColSpacing", "列间隔距离"},
    {"TransformMode", "灯光变换模式"},
    {"ReverseTrans", "反向变换"},
    {"TransInterval", "变换间隔时间(毫秒)"},
    {"LightStyle", "灯光外观设置"},
    {"LightShape", "灯光样式"},
    {"Brightness", "灯光亮度"},
    {"OutLineAlpha", "描边线不透明度"},
    {"BorderLineAlpha", "边框线不透明度"},
    {"ColorItems", "灯光颜色设置"},
    {"OnlyDisplayFrame", "只显示外边框灯光"},
    {"Proportional", "是否保持高宽比率"},
};

// The properties edited as colours, matched without regard to case.
constexpr const char* kColorProperties[] = {"Color", "FillColor", "OutLineColor", "BeginColor", "EndColor"};

// Builds a value list in the given order, reading identifiers as Latin-1 and shown names as UTF-8,
// since the shown names hold Chinese text.
QList<TValueName> pairs(std::initializer_list<std::pair<const char*, const char*>> list)
{
    QList<TValueName> out;
    for (const auto& [ident, shown] : list) {
        out.append({QString::fromLatin1(ident), QString::fromUtf8(shown)});
    }
    return out;
}

// Built once on the first call and shared afterwards. Keys are type names, and each list pairs a
// stored identifier with the name shown for it, in listed order. The same shown text may appear
// under two types ("水平渐变"), which does no harm because every lookup is scoped to one type.
const QHash<QByteArray, QList<TValueName>>& valueTables()
{
    static const QHash<QByteArray, QList<TValueName>> tables = {
        {"Boolean", pairs({{"False", "否"}, {"True", "是"}})},
        {"TColor",
         pairs({{"$00000000", "黑色"},
                {"$00C0C0C0", "银色"},
                {"$00808080", "灰色"},
                {"$00FFFFFF", "白色"},
                {"$00000080", "栗色"},
                {"$000000FF", "红色"},
                {"$00800080", "紫色"},
                {"$00FF00FF", "紫红色"},
                {"$004080FF", "橙色"},
                {"$008000FF", "桃红色"},
                {"$0000FFFF", "黄色"},
                {"$00008000", "绿色"},
                {"$0000FF00", "浅绿色"},
                {"$00008080", "橄榄绿"},
                {"$00800000", "海军蓝"},
                {"$00FF0000", "蓝色"},
                {"$00808000", "蓝绿色"},
                {"$00FFFF00", "浅蓝色"}})},
        {"TFormatDirection", pairs({{"fdHorizontal", "水平排列"}, {"fdVertical", "垂直排列"}})},
        {"TAlignment", pairs({{"taLeftJustify", "左对齐"}, {"taRightJustify", "右对齐"}, {"taCenter", "水平居中"}})},
        {"TTextLayout", pairs({{"tlTop", "上对齐"}, {"tlBottom", "下对齐"}, {"tlCenter", "垂直居中"}})},
        {"TGradualStyle",
         pairs({{"gsHorizontal", "水平渐变"},
                {"gsVertical", "垂直渐变"},
                {"gsHorCenter", "左右到中间渐变"},
                {"gsVerCenter", "上下到中间渐变"},
                {"gsLeftDiagonal", "左对角线渐变"},
                {"gsRightDiagonal", "右对角线渐变"},
                {"gsRadial", "径向渐变"}})},
        {"TRollMode",
         pairs({{"rdShiftLeft", "循环左移滚动"},
                {"rdShiftUpward", "循环上移滚动"},
                {"rdSubPageLeft", "分页左移滚动"},
                {"rdSubPageUpward", "分页上移滚动"},
                {"rdLeftRight", "左右来回滚动"},
                {"rdUpDown", "上下来回滚动"}})},
        {"TLaceStyle",
         pairs({{"lsNone", "不显示花边"},
                {"lsStyle1", "花边样式1"},
                {"lsStyle2", "花边样式2"},
                {"lsStyle3", "花边样式3"},
                {"lsStyle4", "花边样式4"},
                {"lsStyle5", "花边样式5"},
                {"lsStyle6", "花边样式6"},
                {"lsStyle7", "花边样式7"}})},
        {"TGradualMode",
         pairs({{"gmHorizontal", "水平渐变"},
                {"gmVertical", "垂直渐变"},
                {"gmLeftDiagonal", "左对角渐变"},
                {"gmRightDiagonal", "右对角渐变"}})},
        {"TVisibleCondition",
         pairs({{"vcAlways", "总是可见"},
                {"vcRunTask", "执行抽奖任务时可见"},
                {"vsShowWinner", "显示中奖名单时可见"},
                {"vcTaskOrShowWinner", "执行抽奖任务或中奖名单可见"},
                {"vcUnRunTask", "执行抽奖任务时隐藏"},
                {"vsUnShowWinner", "显示中奖名单时隐藏"},
                {"vcUnTaskOrShowWinner", "执行抽奖任务或中奖名单隐藏"}})},
        {"TTransformMode",
         pairs({{"tmLeftRight", "左右变换"},
                {"tmTopBottom", "上下变换"},
                {"tmLeftDiagonal", "左对角变换"},
                {"tmRightDiagonal", "右对角变换"},
                {"tmLeftRightMid", "左右到中间变换"},
                {"tmTopBottomMid", "上下到中间变换"},
                {"tmAroundMid", "四边到中间变换"},
                {"tmLeftDiagMid", "左对角到中间变换"},
                {"tmRightDiagMid", "右对角到中间变换"},
                {"tmDiagonalMid", "四周对角到中间变换"},
                {"tmRandom", "随机变换"}})},
        {"TLightShape",
         pairs({{"lsRectangle", "矩形"},
                {"lsCircular", "圆形"},
                {"lsDiamond", "菱形"},
                {"lsDiamonds", "钻石"},
                {"lsHeart", "爱心"},
                {"lsFiveStar", "五角星"},
                {"lsStaticText", "静止文字"},
                {"lsDynamicText", "滚动文字"}})},
    };
    return tables;
}

} // namespace

// A linear, case-insensitive search that returns the first matching entry, so "left" and "LEFT"
// both give "X坐标". A name not in the table gives an empty string.
QString PropertyCaption(QByteArrayView name)
{
    for (const TCaption& entry : kCaptions) {
        if (QByteArrayView(entry.name).compare(name, Qt::CaseInsensitive) == 0) {
            return QString::fromUtf8(entry.caption);
        }
    }
    return {};
}

// This works because every entry in the caption table has a non-empty caption.
bool IsListed(QByteArrayView name)
{
    return !PropertyCaption(name).isEmpty();
}

bool IsColorProperty(QByteArrayView name)
{
    // Case-insensitive like the caption lookup, so "fillcolor" counts as a colour.
    for (const char* color : kColorProperties) {
        if (QByteArrayView(color).compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

const QList<TValueName>& ValueNames(QByteArrayView typeName)
{
    // Returned by reference for unknown types; being static, it stays valid after the call.
    static const QList<TValueName> none;
    const auto& tables = valueTables();
    // The type name must match a key exactly, case included.
    const auto it = tables.constFind(typeName.toByteArray());
    return it == tables.cend() ? none : *it;
}

// The identifier match ignores case. An unknown type or value shows the identifier unchanged, so
// types without a table still display.
QString ShownName(QByteArrayView typeName, const QString& identifier)
{
    for (const TValueName& value : ValueNames(typeName)) {
        if (value.identifier.compare(identifier, Qt::CaseInsensitive) == 0) {
            return value.shown;
        }
    }
    return identifier;
}

// The reverse of ShownName: the shown text must match exactly. Text not in the table is returned
// as entered, so raw identifiers typed into the grid pass through.
QString Identifier(QByteArrayView typeName, const QString& text)
{
    for (const TValueName& value : ValueNames(typeName)) {
        if (value.shown == text) {
            return value.identifier;
        }
    }
    return text;
}

QString ColorIdent(TColor color)
{
    // Writes eight upper-case hex digits after '$', zero-padded: 255 gives "$000000FF", the same
    // form the colour table's keys use.
    return QStringLiteral("$%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

// For example, 0x00336699 has no name and a zero top byte, so it is written "#996633".
QString ColorText(TColor color)
{
    const QString ident = ColorIdent(color);
    // A named colour shows its name. With a non-zero top byte there is no name, so named equals
    // ident and the "$" form is kept, since #RRGGBB cannot hold that byte.
    const QString named = ShownName("TColor", ident);
    if (named != ident || (quint32(color) >> 24) != 0) {
        return named;
    }
    // Red in the low byte, as #RRGGBB reads it the other way round.
    return QStringLiteral("#%1%2%3")
        .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Accepts "$" or "0x" hex, "#RRGGBB" of exactly seven characters, or a decimal number in the
// 32-bit signed range. Anything else, or a hex value above FFFFFFFF, returns false and leaves
// *color untouched.
bool ParseColor(const QString& text, TColor* color)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    qint64 value = 0;
    if (trimmed.startsWith(u'$')) {
        value = trimmed.mid(1).toLongLong(&ok, 16);
    } else if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        value = trimmed.mid(2).toLongLong(&ok, 16);
    } else if (trimmed.startsWith(u'#') && trimmed.size() == 7) {
        // #RRGGBB, the way colour pickers write it; stored as 00BBGGRR.
        const qint64 rgb = trimmed.mid(1).toLongLong(&ok, 16);
        // Swaps the outer bytes: "#FF8000" gives 0x000080FF.
        value = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    } else {
        // Decimal text may be negative and is stored by its 32-bit pattern, so "-1" becomes
        // 0xFFFFFFFF. A '#' text of another length, such as "#FFF", ends up here and fails.
        value = trimmed.toLongLong(&ok, 10);
        if (ok && (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())) {
            ok = false;
        }
    }
    if (!ok || value > 0xFFFFFFFFLL) {
        return false;
    }
    *color = TColor(quint32(value));
    return true;
}

QString StyleCaption(const QString& identifier)
{
    // Captions of the font style set members, matched without regard to case; an unknown
    // identifier is shown as it is.
    static const QList<QPair<QString, QString>> captions = {
        {QStringLiteral("fsBold"), QStringLiteral("粗体")},
        {QStringLiteral("fsItalic"), QStringLiteral("斜体")},
        {QStringLiteral("fsUnderLine"), QStringLiteral("下划线")},
        {QStringLiteral("fsStrikeout"), QStringLiteral("删除线")},
    };
    for (const auto& [ident, caption] : captions) {
        if (ident.compare(identifier, Qt::CaseInsensitive) == 0) {
            return caption;
        }
    }
    return identifier;
}

QString SetText(const QStringList& identifiers, int bits)
{
    QStringList shown;
    // Bit i of bits selects identifiers[i]. With {fsBold, fsItalic, fsUnderLine, fsStrikeout} and
    // bits 5 (binary 101), the text is "[粗体,下划线]". Bits past the end of the list are ignored, and
    // no bits give "[]".
    for (int bit = 0; bit < identifiers.size(); ++bit) {
        if (bits & (1 << bit)) {
            shown << StyleCaption(identifiers.at(bit));
        }
    }
    return u'[' + shown.join(u',') + u']';
}

QString ObjectHint(QByteArrayView typeName)
{
    // Only exact type names match; any other object type gets no hint.
    if (typeName == "TFont") {
        return QStringLiteral("(双击设置字体)");
    }
    if (typeName == "TAEffect") {
        return QStringLiteral("(双击设置字体特效)");
    }
    if (typeName == "TColorItems") {
        return QStringLiteral("(双击设置灯光颜色)");
    }
    return {};
}

const QList<QPair<QString, int>>& Charsets()
{
    // Name and number pairs in listed order, returned by reference to a list built once on first
    // use.
    static const QList<QPair<QString, int>> charsets = {
        {QStringLiteral("ANSI_CHARSET"), 0},          {QStringLiteral("DEFAULT_CHARSET"), 1},
        {QStringLiteral("SYMBOL_CHARSET"), 2},        {QStringLiteral("SHIFTJIS_CHARSET"), 128},
        {QStringLiteral("HANGEUL_CHARSET"), 129},     {QStringLiteral("GB2312_CHARSET"), 134},
        {QStringLiteral("CHINESEBIG5_CHARSET"), 136}, {QStringLiteral("OEM_CHARSET"), 255},
    };
    return charsets;
}

const QList<QPair<QString, QString>>& Placeholders()
{
    // Each placeholder name paired with its description, kept in listed order and built once on
    // first use.
    static const QList<QPair<QString, QString>> placeholders = {
        {QStringLiteral("主标题"), QStringLiteral("显示主标题文字内容")},
        {QStringLiteral("副标题"), QStringLiteral("显示副标题文字内容")},
        {QStringLiteral("中奖名单"), QStringLiteral("显示当前已抽取奖项的中奖名单(横向排列)")},
        {QStringLiteral("中奖名单2"), QStringLiteral("显示当前已抽取奖项的中奖名单(分行排列)")},
        {QStringLiteral("奖项名称"), QStringLiteral("显示当前抽取奖项的名称")},
        {QStringLiteral("奖品名称"), QStringLiteral("显示当前奖项的奖品名称")},
        {QStringLiteral("中奖名额"), QStringLiteral("显示当前奖项的中奖名额")},
        {QStringLiteral("本轮抽取名额"), QStringLiteral("显示当前奖项的本轮抽取名额")},
        {QStringLiteral("已抽名额"), QStringLiteral("显示当前奖项的已抽取名额")},
        {QStringLiteral("剩余名额"), QStringLiteral("显示当前奖项的剩余名额")},
    };
    return placeholders;
}

} // namespace InspectorTables
