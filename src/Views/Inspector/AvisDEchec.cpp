// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/AvisDEchec.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

QColor orange()
{
    return Palette::couleur(CouleurSysteme::orange);
}

// The orange ground of the notice over the widget's window colour.
QColor fondDe(const QWidget* w)
{
    return Palette::superposee(Palette::avecAlpha(orange(), 0.1f), w->palette().color(QPalette::Window));
}

} // namespace

AvisDEchec::AvisDEchec(const QString& erreur, QWidget* parent)
    : QWidget(parent),
      symbole_(new VueDeSymbole(QStringLiteral("exclamationmark.triangle.fill"), police(StyleDeTexte::body),
          [](const QWidget* w) { return Palette::lisibleSur(orange(), fondDe(w), Palette::contrasteDesSymboles); })),
      titre_(nouveauLibelle(traduire(QStringLiteral("Échec de l'analyse")), StyleDeTexte::callout, QFont::DemiBold)),
      erreur_(nouveauLibelle(erreur, StyleDeTexte::caption)),
      conseil_(
          nouveauLibelle(traduire(QStringLiteral("Les champs restent modifiables à la main.")), StyleDeTexte::caption2))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(marge, marge, marge, marge);
    ligne->setSpacing(espacement);
    ligne->addWidget(symbole_, 0, Qt::AlignTop);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(2);
    erreur_->setWordWrap(true);
    conseil_->setWordWrap(true);
    textes->addWidget(titre_);
    textes->addWidget(erreur_);
    textes->addWidget(conseil_);
    ligne->addLayout(textes, 1);
    suivreLApparence(this, [this] {
        const QColor secondaire
            = Palette::lisibleSur(Palette::texteSecondaire(palette()), fondDe(this), Palette::contrasteDuTexte);
        colorerLeTexte(erreur_, secondaire);
        colorerLeTexte(conseil_, secondaire);
    });
}

void AvisDEchec::setErreur(const QString& erreur)
{
    erreur_->setText(erreur);
}

void AvisDEchec::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forme;
    forme.addRoundedRect(QRectF(rect()), rayon, rayon);
    p.fillPath(forme, Palette::avecAlpha(orange(), 0.1f));
}
