// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

class TPictureSink;

// The colours of one skin. The program tints skin pictures with a hue shift
// of its own, so each skin only needs one consistent palette.
struct TSkinTheme
{
    enum TOrnament { orClouds, orCircuit, orFiligree };

    QString folder; // folder below Skins/
    QColor deep; // darkest body colour
    QColor body; // main body colour
    QColor bright; // lit body colour
    QColor trim; // rims and ornaments
    QColor trimLight;
    QColor trimDark;
    QColor panel; // light panel behind black text
    QColor inset; // the rolling list area
    TOrnament ornament;
};

// The shipped skins: "Default" first, then the named ones.
QList<TSkinTheme> shippedSkins();

// One complete skin folder (Skins/<folder>/).
void writeSkin(TPictureSink& sink, const TSkinTheme& theme);
// Media/Systems: bar buttons, badges, placeholder and help pictures.
void writeSystemPictures(TPictureSink& sink);
// Media/Systems: the player window's skin and button sheets.
void writePlayerPictures(TPictureSink& sink);
// Media/: full-HD backgrounds.
void writeBackgrounds(TPictureSink& sink);
// Media/Systems: the zone number pictures of the prize filter dialogs.
void writeZonePictures(TPictureSink& sink);
// Prize/: the default and sample prize pictures.
void writePrizePictures(TPictureSink& sink);

// The program's icon in the hicolor theme layout (icons/hicolor/NxN/apps/),
// for the installed menu entry; not part of a program folder.
void writeIcons(TPictureSink& sink);
QImage paintIcon(int size);
const QList<int>& iconSizes();

// Single pictures, also used by the preview mode of the tool.
// wide: the frame shown while the list is widened, one list panel across
// the prize column and the list area.
QImage paintForm(const TSkinTheme& theme, int width, int height, bool wide);
