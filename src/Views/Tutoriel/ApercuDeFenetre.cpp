// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Tutoriel/ApercuDeFenetre.h"

#include "Views/Kit/Base/Palette.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// Shows a real view as a scaled picture. The constructor takes the view over and lays it out at
// full size off screen, rafraichir grabs it into image_, and paintEvent draws that image. The
// picture is a snapshot: a change in the view appears only after another rafraichir, which a
// palette change also triggers. With a null view, just the background and border are drawn.
ApercuDeFenetre::ApercuDeFenetre(QSize taille, double echelle, QWidget* contenu, QWidget* parent)
    : QWidget(parent), taille_(taille), echelle_(echelle), contenu_(contenu)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
    setFixedSize(sizeHint());
    if (contenu_) {
        // contenu_ must be the sole owner: a parent left in place would delete the view as well.
        contenu_->setParent(nullptr);
        // Has to precede show(), which is needed for the view to be laid out but must not open a
        // window.
        contenu_->setAttribute(Qt::WA_DontShowOnScreen);
        contenu_->setAttribute(Qt::WA_TransparentForMouseEvents);
        contenu_->setFocusPolicy(Qt::NoFocus);
        contenu_->setFixedSize(taille_);
        contenu_->show();
    }
    rafraichir();
}

ApercuDeFenetre::~ApercuDeFenetre() = default;

QSize ApercuDeFenetre::sizeHint() const
{
    // Rounded to whole points: 801 by 600 at 0.5 gives 401 by 300.
    return {int(std::round(taille_.width() * echelle_)), int(std::round(taille_.height() * echelle_))};
}

void ApercuDeFenetre::rafraichir()
{
    if (!contenu_) {
        image_ = QPixmap();
        return;
    }
    // The view's pending layouts first, so that it is drawn as the window would show it.
    QCoreApplication::sendPostedEvents(contenu_.get(), QEvent::LayoutRequest);
    for (QWidget* enfant : contenu_->findChildren<QWidget*>())
        QCoreApplication::sendPostedEvents(enfant, QEvent::LayoutRequest);
    // The content lies on the palette's background (white, or black in the dark appearance), not on
    // the windows' own.
    const QColor fond = Palette::couleur(CouleurDePalette::surface, this);
    if (contenu_->palette().color(QPalette::Window) != fond) {
        QPalette palette = contenu_->palette();
        palette.setColor(QPalette::Window, fond);
        contenu_->setPalette(palette);
    }
    image_ = contenu_->grab(QRect(QPoint(0, 0), taille_));
    update();
}

void ApercuDeFenetre::changeEvent(QEvent* evenement)
{
    if (evenement->type() == QEvent::PaletteChange)
        rafraichir();
    QWidget::changeEvent(evenement);
}

void ApercuDeFenetre::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on, coordinates are those of the full-size window: at 0.5, the radius of 12
    // appears as 6.
    peintre.scale(echelle_, echelle_);
    const QRectF cadre(QPointF(0, 0), QSizeF(taille_));
    QPainterPath forme;
    forme.addRoundedRect(cadre, 12, 12);
    peintre.setClipPath(forme);
    peintre.fillRect(cadre, Palette::couleur(CouleurDePalette::surface, this));
    // The source rectangle counts the pixmap's own pixels, which outnumber the points of `cadre`
    // on a high-density screen.
    if (!image_.isNull())
        peintre.drawPixmap(cadre, image_, QRectF(image_.rect()));
    peintre.setClipping(false);
    // The 1-point border inside the shape, scaled with the rest.
    peintre.setPen(QPen(Palette::couleur(CouleurDePalette::bordure, this), 1));
    peintre.setBrush(Qt::NoBrush);
    peintre.drawRoundedRect(cadre.adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
}
