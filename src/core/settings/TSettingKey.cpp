// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/TSettingKey.h"

namespace {

// Short names for the two section titles, used by the entries below.
constexpr QStringView kSystem = TSettingKey::kSystemSection;
constexpr QStringView kGeneral = TSettingKey::kGeneralSection;

// Every setting, in the order LoadSettings reads them and writeFile writes them. Each entry names
// its file, its section, the key as the file spells it, and the TSystemSettings member it fills.
// The member pointer's type picks the read, write and display overloads. A key string must match
// existing files exactly, names such as StopMinInterva and WinnerListTopSotp included; a changed
// string makes an old file's value unread, so the default is used. Two entries with the same file,
// section and key would share one stored value.
const TSettingKey kKeys[] = {
    {TSettingKey::sfSystem, kSystem, u"UserPassword", &TSystemSettings::UserPassword, true},
    {TSettingKey::sfSystem, kSystem, u"AdminPassword", &TSystemSettings::AdminPassword, true},
    {TSettingKey::sfSystem, kSystem, u"AutoLockEnabled", &TSystemSettings::AutoLockEnabled},
    {TSettingKey::sfSystem, kSystem, u"LoginAuthenticate", &TSystemSettings::LoginAuthenticate},
    {TSettingKey::sfSystem, kSystem, u"ExitAuthenticate", &TSystemSettings::ExitAuthenticate},
    {TSettingKey::sfSystem, kSystem, u"NewTaskAuthenticate", &TSystemSettings::NewTaskAuthenticate},
    {TSettingKey::sfSystem, kSystem, u"UserListAuthenticate", &TSystemSettings::UserListAuthenticate},
    {TSettingKey::sfSystem, kSystem, u"LockWaitTime", &TSystemSettings::LockWaitTime},
    {TSettingKey::sfSystem, kSystem, u"SoundVolume", &TSystemSettings::SoundVolume},
    {TSettingKey::sfSystem, kSystem, u"SoundEffect", &TSystemSettings::SoundEffect},
    {TSettingKey::sfConfig, kGeneral, u"ThemeSkin", &TSystemSettings::ThemeSkin},
    {TSettingKey::sfConfig, kGeneral, u"HideSceneObjects", &TSystemSettings::HideSceneObjects},
    {TSettingKey::sfConfig, kGeneral, u"SceneTextOption", &TSystemSettings::SceneTextOption},
    {TSettingKey::sfConfig, kGeneral, u"ThemeSkinHue", &TSystemSettings::ThemeSkinHue},
    {TSettingKey::sfConfig, kGeneral, u"BackgroundPicture", &TSystemSettings::BackgroundPicture},
    {TSettingKey::sfConfig, kGeneral, u"BackPictureMode", &TSystemSettings::BackPictureMode},
    {TSettingKey::sfConfig, kGeneral, u"HideTaskBar", &TSystemSettings::HideTaskBar},
    {TSettingKey::sfConfig, kGeneral, u"MainTitle", &TSystemSettings::MainTitle},
    {TSettingKey::sfConfig, kGeneral, u"SubTitle", &TSystemSettings::SubTitle},
    {TSettingKey::sfConfig, kGeneral, u"SceneTemplate", &TSystemSettings::SceneTemplate},
    {TSettingKey::sfConfig, kGeneral, u"LotteryDispMode", &TSystemSettings::LotteryDispMode},
    {TSettingKey::sfConfig, kGeneral, u"CaptionVisible", &TSystemSettings::CaptionVisible},
    {TSettingKey::sfConfig, kGeneral, u"RefreshSpeed", &TSystemSettings::RefreshSpeed},
    {TSettingKey::sfConfig, kGeneral, u"MaxDisplayCount", &TSystemSettings::MaxDisplayCount},
    {TSettingKey::sfConfig, kGeneral, u"ExpandDisplayArea", &TSystemSettings::ExpandDisplayArea},
    {TSettingKey::sfConfig, kGeneral, u"TextListFont", &TSystemSettings::TextListFont},
    {TSettingKey::sfConfig, kGeneral, u"TextListEffect", &TSystemSettings::TextListEffect},
    {TSettingKey::sfConfig, kGeneral, u"TextListColor", &TSystemSettings::TextListColor},
    {TSettingKey::sfConfig, kGeneral, u"TextListAlpha", &TSystemSettings::TextListAlpha},
    {TSettingKey::sfConfig, kGeneral, u"TextListSpacing", &TSystemSettings::TextListSpacing},
    {TSettingKey::sfConfig, kGeneral, u"TextListAlign", &TSystemSettings::TextListAlign},
    {TSettingKey::sfConfig, kGeneral, u"TextListLayout", &TSystemSettings::TextListLayout},
    {TSettingKey::sfConfig, kGeneral, u"TextListOffsetX", &TSystemSettings::TextListOffsetX},
    {TSettingKey::sfConfig, kGeneral, u"TextListOffsetY", &TSystemSettings::TextListOffsetY},
    {TSettingKey::sfConfig, kGeneral, u"ReplaceEnabled", &TSystemSettings::ReplaceEnabled},
    {TSettingKey::sfConfig, kGeneral, u"InterceptEnabled", &TSystemSettings::InterceptEnabled},
    {TSettingKey::sfConfig, kGeneral, u"ReplaceStart", &TSystemSettings::ReplaceStart},
    {TSettingKey::sfConfig, kGeneral, u"ReplaceEnd", &TSystemSettings::ReplaceEnd},
    {TSettingKey::sfConfig, kGeneral, u"InterceptStart", &TSystemSettings::InterceptStart},
    {TSettingKey::sfConfig, kGeneral, u"InterceptEnd", &TSystemSettings::InterceptEnd},
    {TSettingKey::sfConfig, kGeneral, u"ReplaceChar", &TSystemSettings::ReplaceChar},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListNotFormat", &TSystemSettings::WinnerListNotFormat},
    {TSettingKey::sfConfig, kGeneral, u"LotteryOrder", &TSystemSettings::LotteryOrder},
    {TSettingKey::sfConfig, kGeneral, u"EachWinningOnce", &TSystemSettings::EachWinningOnce},
    {TSettingKey::sfConfig, kGeneral, u"DefaultPicture", &TSystemSettings::DefaultPicture},
    {TSettingKey::sfConfig, kGeneral, u"RandomDefaultList", &TSystemSettings::RandomDefaultList},
    {TSettingKey::sfConfig, kGeneral, u"SpecificSwitchMode", &TSystemSettings::SpecificSwitchMode},
    {TSettingKey::sfConfig, kGeneral, u"AutoDelSpecificList", &TSystemSettings::AutoDelSpecificList},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListFont", &TSystemSettings::WinnerListFont},
    {TSettingKey::sfConfig, kGeneral, u"WinnerTitleFont", &TSystemSettings::WinnerTitleFont},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListEffect", &TSystemSettings::WinnerListEffect},
    {TSettingKey::sfConfig, kGeneral, u"WinnerTitleEffect", &TSystemSettings::WinnerTitleEffect},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListColor1", &TSystemSettings::WinnerListColor1},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListColor2", &TSystemSettings::WinnerListColor2},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListAlpha1", &TSystemSettings::WinnerListAlpha1},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListAlpha2", &TSystemSettings::WinnerListAlpha2},
    {TSettingKey::sfConfig, kGeneral, u"WinnerTitleColor1", &TSystemSettings::WinnerTitleColor1},
    {TSettingKey::sfConfig, kGeneral, u"WinnerTitleColor2", &TSystemSettings::WinnerTitleColor2},
    {TSettingKey::sfConfig, kGeneral, u"WinnerTitleAlpha", &TSystemSettings::WinnerTitleAlpha},
    {TSettingKey::sfConfig, kGeneral, u"WinnerTitleStyle", &TSystemSettings::WinnerTitleStyle},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListStyle", &TSystemSettings::WinnerListStyle},
    {TSettingKey::sfConfig, kGeneral, u"WinnerBackColor", &TSystemSettings::WinnerBackColor},
    {TSettingKey::sfConfig, kGeneral, u"WinnerBackAlpha", &TSystemSettings::WinnerBackAlpha},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListKind", &TSystemSettings::WinnerListKind},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListMode", &TSystemSettings::WinnerListMode},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListMaxCols", &TSystemSettings::WinnerListMaxCols},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListAlign", &TSystemSettings::WinnerListAlign},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListRecNo", &TSystemSettings::WinnerListRecNo},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListRollStep", &TSystemSettings::WinnerListRollStep},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListWidthR", &TSystemSettings::WinnerListWidthR},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListHeightR", &TSystemSettings::WinnerListHeightR},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListX", &TSystemSettings::WinnerListX},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListY", &TSystemSettings::WinnerListY},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListImageWidth", &TSystemSettings::WinnerListImageWidth},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListCaptionVisible", &TSystemSettings::WinnerListCaptionVisible},
    {TSettingKey::sfConfig, kGeneral, u"WinnerListTopSotp", &TSystemSettings::WinnerListTopSotp},
    {TSettingKey::sfConfig, kGeneral, u"WinnerTitleFormat", &TSystemSettings::WinnerTitleFormat},
    {TSettingKey::sfConfig, kGeneral, u"WinnerTopPicture", &TSystemSettings::WinnerTopPicture},
    {TSettingKey::sfConfig, kGeneral, u"WinnerBottomPicture", &TSystemSettings::WinnerBottomPicture},
    {TSettingKey::sfConfig, kGeneral, u"StartMusic", &TSystemSettings::StartMusic},
    {TSettingKey::sfConfig, kGeneral, u"EndMusic", &TSystemSettings::EndMusic},
    {TSettingKey::sfConfig, kGeneral, u"WinnerMusic", &TSystemSettings::WinnerMusic},
    {TSettingKey::sfConfig, kGeneral, u"BackMusic", &TSystemSettings::BackMusic},
    {TSettingKey::sfConfig, kGeneral, u"BackMusicLoop", &TSystemSettings::BackMusicLoop},
    {TSettingKey::sfConfig, kGeneral, u"AutoPrintEnabled", &TSystemSettings::AutoPrintEnabled},
    {TSettingKey::sfConfig, kGeneral, u"AutoPrintMode", &TSystemSettings::AutoPrintMode},
    {TSettingKey::sfConfig, kGeneral, u"AutoPrintCopies", &TSystemSettings::AutoPrintCopies},
    {TSettingKey::sfConfig, kGeneral, u"AutoExportEnabled", &TSystemSettings::AutoExportEnabled},
    {TSettingKey::sfConfig, kGeneral, u"AutoExportMode", &TSystemSettings::AutoExportMode},
    {TSettingKey::sfConfig, kGeneral, u"AutoExportPath", &TSystemSettings::AutoExportPath},
    {TSettingKey::sfConfig, kGeneral, u"AutoStopEnabled", &TSystemSettings::AutoStopEnabled},
    {TSettingKey::sfConfig, kGeneral, u"AutoStopTime", &TSystemSettings::AutoStopTime},
    {TSettingKey::sfConfig, kGeneral, u"NotContinueState", &TSystemSettings::NotContinueState, false, true},
    {TSettingKey::sfConfig, kGeneral, u"StopMinInterva", &TSystemSettings::StopMinInterva},
    {TSettingKey::sfConfig, kGeneral, u"ContinueMinInterval", &TSystemSettings::ContinueMinInterval},
    {TSettingKey::sfConfig, kGeneral, u"VerifiableDraw", &TSystemSettings::VerifiableDraw},
    {TSettingKey::sfConfig, kGeneral, u"LastGroupID", &TSystemSettings::LastGroupID},
    {TSettingKey::sfConfig, kSystem, u"HidePrizeAdvancedBt", &TSystemSettings::HidePrizeAdvancedBt},
    {TSettingKey::sfConfig, kSystem, u"ShortCutList", &TSystemSettings::ShortCutList},
    {TSettingKey::sfConfig, kSystem, u"ShortCutApplic", &TSystemSettings::ShortCutApplic},
};

} // namespace

// The text form of one setting for display. Secret values are reduced to "empty" or "set", so
// neither a password nor its hash is ever shown. Every other value is given as its plain text.
QString TSettingKey::displayValue(const TSystemSettings& settings) const
{
    if (secret) {
        // A secret entry must hold the QString alternative, as in writeFile.
        const QString& stored = settings.*std::get<QString TSystemSettings::*>(field);
        return stored.isEmpty() ? QStringLiteral("empty") : QStringLiteral("set");
    }
    // Like the visitors in SettingsFiles.cpp, this one needs an overload for every field type the
    // table can hold, or std::visit will not compile.
    struct TVisitor
    {
        const TSystemSettings& s;
        // A bool is shown as "1" or "0".
        QString operator()(bool TSystemSettings::*f) const { return s.*f ? QStringLiteral("1") : QStringLiteral("0"); }
        QString operator()(int TSystemSettings::*f) const { return QString::number(s.*f); }
        // unsigned char promotes to int here, so a byte is shown as a decimal number from 0 to
        // 255, not as a character.
        QString operator()(quint8 TSystemSettings::*f) const { return QString::number(s.*f); }
        QString operator()(QString TSystemSettings::*f) const { return s.*f; }
        // Example: 9:05 shows as "09:05:00". An invalid QTime gives an empty string.
        QString operator()(QTime TSystemSettings::*f) const { return (s.*f).toString(u"hh:mm:ss"); }
        // Widened to double, then formatted with QString::number's default of six significant
        // digits. So 0.1f, which is 0.100000001… as a double, still shows as "0.1".
        QString operator()(float TSystemSettings::*f) const { return QString::number(double(s.*f)); }
    };
    return std::visit(TVisitor{settings}, field);
}

// A view of the static table, valid for the program's whole run. Every call yields the same
// entries in the same order.
std::span<const TSettingKey> TSettingKey::all()
{
    // The array converts to the span with its length taken from the array, so adding an entry to
    // kKeys needs no other change here.
    return kKeys;
}
