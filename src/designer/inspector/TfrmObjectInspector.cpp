// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmObjectInspector.h"

TfrmObjectInspector::TfrmObjectInspector(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmObjectInspector"));
    setWindowTitle(QStringLiteral("编辑元件属性"));
}

TfrmObjectInspector::~TfrmObjectInspector() = default;

void TfrmObjectInspector::SetObjects(const QList<QObject*>& objects)
{
    Q_UNUSED(objects);
}

void TfrmObjectInspector::RefreshValues()
{
}
