// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/LibelleDuKit.h"

LibelleDuKit::LibelleDuKit(const QString& texte, QWidget* parent) : QLabel(texte, parent) {}

LibelleDuKit::Cle LibelleDuKit::cleActuelle() const
{
    return Cle{text(), font(), contentsMargins(), margin(), indent(), wordWrap(), textFormat(), logicalDpiY()};
}

int LibelleDuKit::heightForWidth(int largeur) const
{
    // A pixmap or a movie: as QLabel gives it.
    if (!pixmap().isNull() || movie() != nullptr)
        return QLabel::heightForWidth(largeur);
    Cle actuelle = cleActuelle();
    if (!(actuelle == cle)) {
        cle = std::move(actuelle);
        hauteurs.fill({});
    } else {
        for (const Hauteur& h : hauteurs) {
            if (h.largeur == largeur)
                return h.hauteur;
        }
    }
    const int hauteur = QLabel::heightForWidth(largeur);
    ++misesEnPage;
    hauteurs.at(prochaine) = {largeur, hauteur};
    prochaine = (prochaine + 1) % hauteurs.size();
    return hauteur;
}
