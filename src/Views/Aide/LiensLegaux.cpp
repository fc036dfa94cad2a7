// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/LiensLegaux.h"

#include "Views/Aide/LienLegal.h"
#include "Views/Aide/PagesLegales.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Not translated.
const QString point = u"·"_s;
} // namespace

LiensLegaux::LiensLegaux(QWidget* parent) : QWidget(parent)
{
    setFont(police(StyleDeTexte::caption2));
    for (const PageLegale page : PagesLegales::toutes()) {
        auto* lien = new LienLegal(PagesLegales::libelleLong(page), this);
        connect(lien, &LienLegal::clicked, this, [this, page] { Q_EMIT pageDemandee(page); });
        liens.append(lien);
    }
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
}

LienLegal* LiensLegaux::lien(PageLegale page) const
{
    return liens.value(PagesLegales::toutes().indexOf(page));
}

QList<QList<PageLegale>> LiensLegaux::lignes(Disposition disposition)
{
    if (disposition == Disposition::deuxLignes)
        return {{PageLegale::mentions, PageLegale::cgv}, {PageLegale::confidentialite}};
    return {PagesLegales::toutes()};
}

QString LiensLegaux::titre(PageLegale page, Disposition disposition) const
{
    return disposition == Disposition::uneLigne ? PagesLegales::libelleLong(page) : PagesLegales::libelleCourt(page);
}

int LiensLegaux::largeurDe(const QString& texte) const
{
    return QFontMetrics(font()).horizontalAdvance(texte);
}

int LiensLegaux::largeurDeLigne(const QList<PageLegale>& ligne, Disposition disposition) const
{
    int largeur = 0;
    for (qsizetype i = 0; i < ligne.size(); ++i) {
        if (i > 0)
            largeur += espacement + largeurDe(point) + espacement;
        largeur += largeurDe(titre(ligne[i], disposition));
    }
    return largeur;
}

int LiensLegaux::largeurNaturelle(Disposition disposition) const
{
    int largeur = 0;
    for (const auto& ligne : lignes(disposition))
        largeur = std::max(largeur, largeurDeLigne(ligne, disposition));
    return largeur;
}

int LiensLegaux::hauteurDeLigne() const
{
    return QFontMetrics(font()).height();
}

LiensLegaux::Disposition LiensLegaux::dispositionPour(int largeur) const
{
    const int offerte = largeur - 2 * marge;
    for (const Disposition d : {Disposition::uneLigne, Disposition::uneLigneCourte}) {
        if (largeurNaturelle(d) <= offerte)
            return d;
    }
    return Disposition::deuxLignes;
}

QSize LiensLegaux::sizeHint() const
{
    return {largeurNaturelle(Disposition::uneLigne) + 2 * marge, hauteurDeLigne()};
}

QSize LiensLegaux::minimumSizeHint() const
{
    return {0, hauteurDeLigne()};
}

int LiensLegaux::heightForWidth(int largeur) const
{
    const auto nombre = int(lignes(dispositionPour(largeur)).size());
    return nombre * hauteurDeLigne() + (nombre - 1) * interligne;
}

void LiensLegaux::disposer()
{
    if (liens.size() != PagesLegales::toutes().size())
        return; // still being made
    const Disposition choisie = disposition();
    const auto lesLignes = lignes(choisie);
    const int hauteur = hauteurDeLigne();
    const int total = int(lesLignes.size()) * hauteur + int(lesLignes.size() - 1) * interligne;
    int y = (height() - total) / 2;
    points.clear();
    for (const auto& ligne : lesLignes) {
        int x = (width() - largeurDeLigne(ligne, choisie)) / 2;
        for (qsizetype i = 0; i < ligne.size(); ++i) {
            if (i > 0) {
                x += espacement;
                points.append({x, y});
                x += largeurDe(point) + espacement;
            }
            LienLegal* lienDeLaPage = lien(ligne[i]);
            lienDeLaPage->setText(titre(ligne[i], choisie));
            const int largeur = largeurDe(lienDeLaPage->text());
            lienDeLaPage->setGeometry(x, y, largeur, hauteur);
            x += largeur;
        }
        y += hauteur + interligne;
    }
    update();
}

void LiensLegaux::resizeEvent(QResizeEvent* evenement)
{
    // Another arrangement may need another height: the layout asks again.
    if (const Disposition nouvelle = disposition(); nouvelle != derniere) {
        derniere = nouvelle;
        updateGeometry();
    }
    disposer();
    QWidget::resizeEvent(evenement);
}

void LiensLegaux::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setFont(font());
    peintre.setPen(Palette::texteTertiaire(palette()));
    const int hauteur = hauteurDeLigne();
    for (const QPoint& coin : points)
        peintre.drawText(QRect(coin, QSize(largeurDe(point), hauteur)), Qt::AlignCenter, point);
}

void LiensLegaux::changeEvent(QEvent* evenement)
{
    if (evenement->type() == QEvent::LanguageChange || evenement->type() == QEvent::FontChange) {
        updateGeometry();
        disposer();
    }
    QWidget::changeEvent(evenement);
}
