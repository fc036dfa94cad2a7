// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/Logos.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"

#include <QImageReader>
#include <QPainter>

ImageALaHauteur::ImageALaHauteur(const QString& chemin, qreal hauteur, QWidget* parent)
    : QWidget(parent), chemin(chemin), hauteur_(hauteur)
{
    QImageReader lecteur(chemin);
    const QSize taille = lecteur.size();
    proportions = taille.isValid() && !taille.isEmpty() ? QSizeF(taille) : QSizeF(1, 1);
    setFixedSize(sizeHint());
}

QSize ImageALaHauteur::sizeHint() const
{
    return {qRound(hauteur_ * proportions.width() / proportions.height()), qRound(hauteur_)};
}

void ImageALaHauteur::setChemin(const QString& nouveau)
{
    if (nouveau == chemin)
        return;
    chemin = nouveau;
    rendue = QImage();
    update();
}

void ImageALaHauteur::paintEvent(QPaintEvent*)
{
    const QSizeF cadre = QSizeF(size()) * devicePixelRatioF();
    const QSize voulue = proportions.scaled(cadre, Qt::KeepAspectRatio).toSize();
    if (rendue.isNull() || rendue.size() != voulue) {
        QImageReader lecteur(chemin);
        lecteur.setScaledSize(voulue);
        rendue = lecteur.read();
        if (!rendue.isNull() && rendue.size() != voulue)
            rendue = rendue.scaled(voulue, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (rendue.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF montree = QSizeF(rendue.size()) / devicePixelRatioF();
    const QRectF cible(QPointF((width() - montree.width()) / 2, (height() - montree.height()) / 2), montree);
    p.drawImage(cible, rendue);
}

Symbole::Symbole(qreal hauteur, QWidget* parent)
    : ImageALaHauteur(QStringLiteral(":/kit/logo/Symbole.svg"), hauteur, parent)
{
}

LogoHorizontal::LogoHorizontal(qreal hauteur, QWidget* parent)
    : ImageALaHauteur(QStringLiteral(":/kit/logo/LogoHorizontal.svg"), hauteur, parent)
{
    setAccessibleName(traduire(QStringLiteral("Pictavo")));
    suivreLApparence(this, [this] {
        setChemin(apparenceDe(this) == Apparence::sombre ? QStringLiteral(":/kit/logo/LogoHorizontal-sombre.svg")
                                                         : QStringLiteral(":/kit/logo/LogoHorizontal.svg"));
    });
}
