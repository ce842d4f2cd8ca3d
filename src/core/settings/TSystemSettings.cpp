// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/TSystemSettings.h"

#include "core/BuiltinKeys.h"
#include "storage/DES.h"
#include "storage/TextCodec.h"

#include <QStandardPaths>
#include <cmath>

namespace {

// "新春联欢晚会幸运大抽奖", enciphered with the text-constant key.
constexpr char kDefaultMainTitleCipher[] = "187B71A2B4C7666A145F01B98485C8E5050D6FC5218227B5";

// Font and effect texts in the stored encodings of the effect font: fixed-width
// upper-case hexadecimal fields.
QString hexField(quint32 value, int width)
{
    // Pads with leading zeros up to the width but never cuts, so a value wider than its field
    // keeps all its digits: hexField(255, 1) gives "FF". A bool argument converts to 0 or 1.
    return QString::number(value, 16).toUpper().rightJustified(width, u'0');
}

constexpr int kDefaultCharset = 1;
constexpr int kStyleBold = 1;
constexpr int kWhite = 0xFFFFFF;

// The fields follow in a fixed order: colour, height, points, resolution, a one-digit zero,
// charset, style, the size of the face's GBK form, and then the face name itself as plain text.
QString fontText(const QString& face, int points, int pixelsPerInch)
{
    // The character height in pixels, rounded as the platform's MulDiv does.
    const int height = -((points * pixelsPerInch + 36) / 72);
    // The length field counts the size of the GBK form, not the QString's UTF-16 length.
    const qsizetype nameBytes = TextCodec::toGbk(face).size();
    // Height example: 40 points at 96 pixels per inch gives (3840 + 36) / 72 = 53, so the height
    // is -53, which the quint32 cast writes as "FFFFFFCB".
    return hexField(kWhite, 8) % hexField(quint32(height), 8) % hexField(quint32(points), 4)
        % hexField(quint32(pixelsPerInch), 4) % hexField(0, 1) % hexField(kDefaultCharset, 2) % hexField(kStyleBold, 1)
        % hexField(quint32(nameBytes), 4) % face;
}

// The fields of an effect text with the effect's initial values.
struct TEffectFields
{
    bool shadowEnabled = false;
    int shadowColor = 0;
    int shadowAlpha = 50;
    int shadowOffsetX = 4;
    int shadowOffsetY = 3;
    bool gradualEnabled = false;
    int gradualStartColor = 4227327;
    int gradualEndColor = 65535;
    bool gradualReverse = false;
    int gradualStyle = 0;
    bool outlineEnabled = false;
    int outlineColor = 255;
    int outlineLineSize = 1;
    bool outlineHollow = false;
    int alpha = 100;
    int angle = 0;
    bool horzMirror = false;
    bool vertMirror = false;
};

// Each flag takes one digit and each number a fixed width, in a set order. The angle goes through
// quint16, so an angle of -90 fills its four digits as "FFA6".
QString effectText(const TEffectFields& e)
{
    return hexField(e.shadowEnabled, 1) % hexField(quint32(e.shadowColor), 8) % hexField(quint32(e.shadowAlpha), 4)
        % hexField(quint32(e.shadowOffsetX), 4) % hexField(quint32(e.shadowOffsetY), 4) % hexField(e.gradualEnabled, 1)
        % hexField(quint32(e.gradualStartColor), 8) % hexField(quint32(e.gradualEndColor), 8)
        % hexField(e.gradualReverse, 1) % hexField(quint32(e.gradualStyle), 1) % hexField(e.outlineEnabled, 1)
        % hexField(quint32(e.outlineColor), 8) % hexField(quint32(e.outlineLineSize), 2) % hexField(e.outlineHollow, 1)
        % hexField(quint32(e.alpha), 4) % hexField(quint16(e.angle), 4) % hexField(e.horzMirror, 1)
        % hexField(e.vertMirror, 1);
}

constexpr int kGradualVertical = 1;
constexpr int kDarkRed = 128;

QString winnerTitleEffect()
{
    // Starts from the initial values of TEffectFields, so only the fields set below differ from
    // them.
    TEffectFields e;
    e.shadowEnabled = true;
    e.shadowOffsetX = 3;
    e.shadowOffsetY = 2;
    e.shadowAlpha = 50;
    e.gradualStyle = kGradualVertical;
    e.outlineEnabled = true;
    e.outlineColor = kDarkRed;
    return effectText(e);
}

QString winnerListEffect()
{
    TEffectFields e;
    e.shadowEnabled = true;
    e.shadowOffsetX = 2;
    e.shadowOffsetY = 2;
    e.shadowAlpha = 40;
    e.gradualEnabled = false;
    e.outlineEnabled = false;
    e.outlineColor = 0x804000;
    return effectText(e);
}

// Gives 0..15 for 0-9, A-F or a-f and -1 for any other character, which SceneTextOptionAt turns
// into an error.
int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    return -1;
}

// These bounds apply only to the setters; the getters are bounded by the length of the stored text
// instead.
constexpr int kSceneObjectCount = 7;
constexpr int kSceneTextOptionCount = 3;

} // namespace

QString TSystemSettings::DefaultMainTitle()
{
    // Deciphered again on every call; nothing is cached.
    return DES::DecipherConst(QByteArrayView(kDefaultMainTitleCipher), BuiltinKeys::TextConstKey);
}

QString TSystemSettings::DefaultAutoExportPath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("D:\\");
#else
    // There is no drive D: here; the user's documents folder is the nearest
    // place an operator would look for the exported lists.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When the platform reports no documents folder the path stays empty; otherwise it ends in
    // '/'.
    return docs.isEmpty() ? QString() : docs + u'/';
#endif
}

void TSystemSettings::ApplyDefaultLooks(int pixelsPerInch)
{
    // Each text is filled only when it is empty, so a look loaded from a file is kept. The fonts
    // depend on pixelsPerInch; the effects do not.
    if (TextListFont.isEmpty()) {
        TextListFont = fontText(QStringLiteral("宋体"), 40, pixelsPerInch);
    }
    if (WinnerTitleFont.isEmpty()) {
        WinnerTitleFont = fontText(QStringLiteral("黑体"), 35, pixelsPerInch);
    }
    if (WinnerListFont.isEmpty()) {
        WinnerListFont = fontText(QStringLiteral("黑体"), 35, pixelsPerInch);
    }
    if (WinnerTitleEffect.isEmpty()) {
        WinnerTitleEffect = winnerTitleEffect();
    }
    if (WinnerListEffect.isEmpty()) {
        WinnerListEffect = winnerListEffect();
    }
}

QString TSystemSettings::FormatDrawText(const QString& text) const
{
    QString result = text;
    const int length = int(result.size());

    // Masking runs before cutting, so the cut positions count on the already masked text. A start
    // above the end masks nothing. A surrogate is only half of a character outside the BMP, so it
    // falls back to "_" as well.
    if (ReplaceEnabled && ReplaceStart > 0 && ReplaceEnd > 0) {
        // The mask is one character; an empty setting masks with "_".
        const QChar mask = ReplaceChar.isEmpty() || ReplaceChar.at(0).isSurrogate() ? QChar(u'_') : ReplaceChar.at(0);
        // Positions past the end are clamped: "张三丰" with start 2 and end 5 gets end 3 and becomes
        // "张**" with the default mask.
        const int start = qMin(int(ReplaceStart), length);
        const int end = qMin(int(ReplaceEnd), length);
        // An empty text has nothing to mask (start and end both become 0).
        for (int i = qMax(start, 1); i <= end; ++i) {
            result[i - 1] = mask;
        }
    }

    if (InterceptEnabled && InterceptStart > 0 && InterceptEnd > 0) {
        const int count = int(InterceptEnd) - int(InterceptStart) + 1;
        // Start 2 and end 3 keep characters 2..3 through mid(1, 2). An end below the start gives
        // an empty text, and mid shortens a range that runs past the end.
        result = count > 0 ? result.mid(InterceptStart - 1, count) : QString();
    }
    return result;
}

bool TSystemSettings::SceneObjectHidden(int position) const
{
    // Positions beyond the stored text count as shown, so a short or empty setting hides nothing.
    return position >= 1 && position <= HideSceneObjects.size() && HideSceneObjects.at(position - 1) == u'1';
}

void TSystemSettings::SetSceneObjectHidden(int position, bool hidden)
{
    if (position < 1 || position > kSceneObjectCount) {
        return;
    }
    // Pads with '0' up to the position: "" with position 3 becomes "000", then "001" when hidden.
    if (HideSceneObjects.size() < position) {
        HideSceneObjects = HideSceneObjects.leftJustified(position, u'0');
    }
    HideSceneObjects[position - 1] = hidden ? u'1' : u'0';
}

bool TSystemSettings::NeutralWording() const
{
    // value_or(0) treats a character that is not a hexadecimal digit as 0, so the usual wording
    // stays.
    return SceneTextOptionAt(stoNeutralWording).value_or(0) == 1;
}

bool TSystemSettings::BriefPrizeName() const
{
    return SceneTextOptionAt(stoPrizeNameFormat).value_or(0) == 1 || NeutralWording();
}

int TSystemSettings::RollingInterval() const
{
    // std::nearbyint rounds in the current mode, half to even by default. The default speed 25
    // gives 1000 / 27 = 37, speed 0 gives 500 and 255 gives 4.
    return int(std::nearbyint(1000.0 / (int(RefreshSpeed) + 2)));
}

std::optional<int> TSystemSettings::SceneTextOptionAt(int position, QString* error) const
{
    // An out-of-range position yields 0, not an empty optional, and leaves error untouched. Error
    // is written only for a bad character.
    if (position < 1 || position > SceneTextOption.size()) {
        return 0;
    }
    const QChar c = SceneTextOption.at(position - 1);
    const int value = hexDigitValue(c);
    if (value < 0) {
        if (error) {
            *error = QStringLiteral("界面文字选项“SceneTextOption”的第%1位“%2”不是十六进制数字").arg(position).arg(c);
        }
        return std::nullopt;
    }
    return value;
}

bool TSystemSettings::SetSceneTextOption(int position, int value)
{
    // A position beyond kSceneTextOptionCount returns false without touching the text.
    if (position < 1 || position > kSceneTextOptionCount || value < 0 || value > 15) {
        return false;
    }
    if (SceneTextOption.size() < position) {
        SceneTextOption = SceneTextOption.leftJustified(position, u'0');
    }
    // The value is 0..15 here, so the number is always a single hexadecimal digit, written in
    // upper case.
    SceneTextOption[position - 1] = QString::number(value, 16).toUpper().at(0);
    return true;
}
