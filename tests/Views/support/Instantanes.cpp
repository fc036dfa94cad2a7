// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/support/Instantanes.h"

#include "Views/Kit/Base/PaletteDeLApplication.h"
#include "support/CheminsDesTests.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QWidget>

// Renders widgets under a chosen appearance and compares colours. enregistrerInstantanes holds an
// AvecApparence while rendu lays the widget out through disposer and grabs it, once for each
// appearance. The appearance is the palette of the whole application, so the guard touches every
// widget, and nested guards must end in the reverse order of their making.
AvecApparence::AvecApparence(Apparence apparence) : precedente(apparenceDe(QApplication::palette()))
{
    appliquerLApparence(apparence);
}

AvecApparence::~AvecApparence()
{
    appliquerLApparence(precedente);
}

void disposer(QWidget& widget)
{
    // Polished first, because the style and its fonts can change the size hint read below.
    widget.ensurePolished();
    if (widget.layout() != nullptr)
        widget.layout()->activate();
    // resize sets WA_Resized, so a later call keeps the size found here, and a size chosen by the
    // test is kept unless it is empty.
    if (widget.size().isEmpty() || !widget.testAttribute(Qt::WA_Resized))
        widget.resize(widget.sizeHint().expandedTo(widget.minimumSizeHint()));
    // Shown (offscreen), every layout inside is applied at once, nested ones included.
    widget.show();
    // A null receiver means every object; only the pending layout requests are delivered, other
    // events stay queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QImage rendu(QWidget& widget)
{
    disposer(widget);
    // At the screen's pixel ratio: couleurA and encreDans (Encre.h) take device-independent points.
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QString suffixeDEchelle()
{
    const qreal ratio = qApp->devicePixelRatio();
    return qFuzzyCompare(ratio, 1.0) ? QString() : QStringLiteral("-%1x").arg(ratio);
}

QString dossierDesInstantanes()
{
    return QString::fromUtf8(CheminsDesTests::instantanes());
}

void enregistrerInstantanes(QWidget& widget, const QString& nom)
{
    QDir().mkpath(dossierDesInstantanes());
    for (const auto& [apparence, suffixe] : {std::pair{Apparence::claire, QStringLiteral("clair")},
             std::pair{Apparence::sombre, QStringLiteral("sombre")}}) {
        // Made anew in each pass: its destructor restores the palette before the next appearance,
        // and also when the assertion below returns early.
        AvecApparence a(apparence);
        const QString chemin = dossierDesInstantanes() + QLatin1Char('/') + nom + suffixeDEchelle() + QLatin1Char('-')
            + suffixe + QStringLiteral(".png");
        ASSERT_TRUE(rendu(widget).save(chemin)) << chemin.toStdString();
    }
}

testing::AssertionResult memeCouleur(const QColor& attendue, const QColor& obtenue, int tolerance)
{
    // The tolerance is inclusive, on channels from 0 to 255: with 2, 100 and 102 are equal, 100
    // and 103 are not.
    const bool egales = qAbs(attendue.red() - obtenue.red()) <= tolerance
        && qAbs(attendue.green() - obtenue.green()) <= tolerance && qAbs(attendue.blue() - obtenue.blue()) <= tolerance
        && qAbs(attendue.alpha() - obtenue.alpha()) <= tolerance;
    if (egales)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected " << attendue.name(QColor::HexArgb).toStdString() << ", got "
                                       << obtenue.name(QColor::HexArgb).toStdString();
}

QColor melange(const QColor& dessus, const QColor& dessous)
{
    const double a = dessus.alphaF();
    // With a half-transparent 200 over 100, the channel gives 150. The result is opaque, whatever
    // the alpha of the colour below.
    const auto canal = [a](int haut, int bas) { return qRound(haut * a + bas * (1.0 - a)); };
    return QColor(canal(dessus.red(), dessous.red()), canal(dessus.green(), dessous.green()),
        canal(dessus.blue(), dessous.blue()));
}
