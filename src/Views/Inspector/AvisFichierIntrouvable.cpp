// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/AvisFichierIntrouvable.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

QColor orange()
{
    return Palette::couleur(CouleurSysteme::orange);
}

QColor fondDe(const QWidget* w)
{
    return Palette::superposee(
        Palette::avecAlpha(orange(), AvisFichierIntrouvable::opacite), w->palette().color(QPalette::Window));
}

} // namespace

AvisFichierIntrouvable::AvisFichierIntrouvable(
    QList<std::shared_ptr<Photo>> photos, ActionDeRelier onLocate, QWidget* parent)
    : QWidget(parent), photos(std::move(photos)), onLocate(std::move(onLocate)),
      symbole_(new VueDeSymbole(QStringLiteral("questionmark.folder.fill"), police(StyleDeTexte::title3),
          [](const QWidget* w) { return Palette::lisibleSur(orange(), fondDe(w), Palette::contrasteDesSymboles); })),
      titre_(nouveauLibelle(QString(), StyleDeTexte::callout, QFont::DemiBold)),
      explication_(nouveauLibelle(QString(), StyleDeTexte::caption)), bouton_(new QPushButton)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(marge, marge, marge, marge);
    ligne->setSpacing(espacement);
    ligne->addWidget(symbole_, 0, Qt::AlignVCenter);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(2);
    explication_->setWordWrap(true);
    titre_->setWordWrap(true);
    textes->addWidget(titre_);
    textes->addWidget(explication_);
    ligne->addLayout(textes, 1);
    bouton_->setFont(police(StyleDeTexte::footnote));
    ligne->addWidget(bouton_, 0, Qt::AlignVCenter);
    connect(bouton_, &QPushButton::clicked, this, [this] {
        if (this->onLocate)
            this->onLocate(this->photos);
    });
    suivreLApparence(this, [this] {
        colorerLeTexte(explication_,
            Palette::lisibleSur(Palette::texteSecondaire(palette()), fondDe(this), Palette::contrasteDuTexte));
    });
    ecrire();
}

AvisFichierIntrouvable::~AvisFichierIntrouvable() = default;

void AvisFichierIntrouvable::setPhotos(QList<std::shared_ptr<Photo>> nouvelles)
{
    photos = std::move(nouvelles);
    ecrire();
}

void AvisFichierIntrouvable::ecrire()
{
    const bool une = photos.size() < 2;
    titre_->setText(une ? traduire(QStringLiteral("Fichier introuvable"))
                        : formaterTraduit(QStringLiteral("%d fichiers introuvables"), {photos.size()}));
    explication_->setText(traduire(une ? QStringLiteral("L'original a été déplacé ou renommé.")
                                       : QStringLiteral("Les originaux ont été déplacés ou renommés.")));
    bouton_->setText(traduire(une ? QStringLiteral("Retrouver") : QStringLiteral("Tout retrouver")));
}

void AvisFichierIntrouvable::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forme;
    forme.addRoundedRect(QRectF(rect()), rayon, rayon);
    p.fillPath(forme, Palette::avecAlpha(orange(), opacite));
}
