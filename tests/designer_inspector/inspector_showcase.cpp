// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the object inspector on a few scene elements for the real-window
// check: "inspector" (default) shows the grid on a text element with its font
// expanded and a colour list dropped down ("gradient": the text colour row
// under a gradient effect); "text", "colors" and "effect" open
// that dialog over it.
#include "core/ui/TSharedDialogs.h"
#include "designer/inspector/TDFPropertyInspector.h"
#include "designer/inspector/TPropertyModel.h"
#include "designer/inspector/TfrmObjectInspector.h"
#include "render/ui/TAColorLights.h"
#include "render/ui/TALabel.h"
#include "render/ui/TAMarqueeText.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TSharedDialogs::InstallQtTranslations();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("inspector");

    QWidget panel;
    panel.setWindowTitle(QStringLiteral("场景"));
    panel.setStyleSheet(QStringLiteral("background: #203050"));
    panel.setGeometry(420, 40, 560, 400);
    auto* label = new TALabel(&panel);
    label->setObjectName(QStringLiteral("Label1"));
    label->setCName(QStringLiteral("文字"));
    label->setCaption(QStringLiteral("{主标题} 年会盛典"));
    label->setGeometry(20, 20, 500, 60);
    TFont font = label->textFont();
    font.setSize(24);
    font.setColor(0x00D7FF);
    label->setTextFont(font);
    auto* marquee = new TAMarqueeText(&panel);
    marquee->setObjectName(QStringLiteral("Marquee1"));
    marquee->setCName(QStringLiteral("滚动文字"));
    marquee->setCaption(QStringLiteral("恭喜各位中奖者"));
    marquee->setGeometry(20, 100, 500, 40);
    auto* lights = new TAColorLights(&panel);
    lights->setObjectName(QStringLiteral("Lights1"));
    lights->setCName(QStringLiteral("彩灯"));
    lights->setGeometry(20, 170, 500, 60);
    panel.show();

    TfrmObjectInspector inspector;
    inspector.move(40, 40);
    inspector.resize(360, 640);
    inspector.SetComponents({label, marquee, lights}, {});
    inspector.ShowFor({label});
    TDFPropertyInspector* grid = inspector.inspector();
    TPropertyModel* model = grid->propertyModel();
    grid->expand(model->indexOf("Font", 0));

    QTimer::singleShot(300, &inspector, [&]() {
        if (mode == QLatin1String("text")) {
            grid->OpenDialog(model->indexOf("Caption"));
        } else if (mode == QLatin1String("colors")) {
            inspector.SetObjects({lights});
            grid->OpenDialog(model->indexOf("ColorItems"));
        } else if (mode == QLatin1String("gradient")) {
            // The text colour under a gradient: the grid says it is not drawn.
            TAEffect effect = label->effect();
            effect.gradual().setEnabled(true);
            label->setEffect(effect);
            model->Refresh();
            grid->setCurrentIndex(model->indexOf("Font.Color"));
        } else if (mode == QLatin1String("effect")) {
            TAEffect effect = label->effect();
            effect.shadow().setEnabled(true);
            effect.outline().setEnabled(true);
            effect.outline().setColor(0x0000FF);
            label->setEffect(effect);
            grid->OpenDialog(model->indexOf("Effect"));
        } else {
            const QModelIndex color = model->indexOf("FillColor");
            grid->setCurrentIndex(color);
            grid->edit(color);
        }
    });
    return app.exec();
}
