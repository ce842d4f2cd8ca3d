// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAPictureControl.h"

#include "core/TAppPaths.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace {

// A process-wide override of the template folder; an empty value means TemplateFolder falls back
// to the application paths for the current folder.
QString& templateFolderSetting()
{
    static QString folder;
    return folder;
}

} // namespace

TAPictureControl::TAPictureControl(QWidget* parent)
    : TAGraphicControl(parent)
{
}

// The hue is applied in LoadPicture, so reloading here amounts to a repaint that fetches pictures
// again.
void TAPictureControl::setHue(quint8 hue)
{
    m_hue = hue;
    ReloadPictures();
}

void TAPictureControl::SetTemplateFolder(const QString& folder)
{
    QString f = folder;
    // The trailing slash lets TemplateFolder() + name form a path; an empty folder clears the
    // override.
    if (!f.isEmpty() && !f.endsWith(u'/')) {
        f += u'/';
    }
    templateFolderSetting() = f;
}

QString TAPictureControl::TemplateFolder()
{
    if (!templateFolderSetting().isEmpty()) {
        return templateFolderSetting();
    }
    return TAppPaths::forFolder(TAppPaths::currentFolder()).TemplatePath;
}

// An existing file is returned as given. Otherwise the bare name after the last '/' or '\' is
// looked up in the template folder: "C:\T\a.png" becomes TemplateFolder() + "a.png". Empty input,
// ".", "..", a trailing separator or no file there gives an empty string.
QString TAPictureControl::ResolvePictureFile(const QString& fileName)
{
    if (fileName.isEmpty()) {
        return {};
    }
    const QFileInfo info(fileName);
    if (info.isFile()) {
        return fileName;
    }
    // Only the bare name is looked up, so a stored path cannot point the
    // fallback outside the template folder. Templates made on Windows store
    // backslash paths.
    const qsizetype cut = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const QString bare = fileName.mid(cut + 1);
    if (bare == u".." || bare == u".") {
        return {};
    }
    if (bare.isEmpty()) {
        return {};
    }
    const QString fallback = TemplateFolder() + bare;
    return QFileInfo(fallback).isFile() ? fallback : QString();
}

QImage TAPictureControl::LoadPicture(const QString& fileName) const
{
    // An unresolvable name gives a null image; a resolved one goes to the shared loader with this
    // element's hue.
    const QString path = ResolvePictureFile(fileName);
    if (path.isEmpty()) {
        return {};
    }
    return TAGraphicControl::LoadPicture(path, m_hue);
}

void TAPictureControl::ReloadPictures()
{
    // Only repaints; the cached pictures are fetched again when painting asks for them.
    update();
}
