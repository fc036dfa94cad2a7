// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Tutoriel/TutorielOverlay.h"

#include "Views/Kit/Base/Palette.h"
#include "Views/MainWindow/AncresDuTutoriel.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Tutoriel/ApercuDeFenetre.h"
#include "Views/Tutoriel/CarteDEtape.h"
#include "Views/Tutoriel/PlacementDuTutoriel.h"
#include "Views/Tutoriel/RepereDeBarre.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

// Lays the tutorial over its host widget, one card or panel per step. The root view holds the
// current step: `suivant`, `precedent` and `quitter` only write it there, and the view's `change`
// signal leads to `appliquerEtape`, which replaces the card, follows the step's target and places
// the bar's ring. `disposer` then works out the highlight and the card's place from the current
// sizes, and `paintEvent` draws what it stored. Resizes, moves of the target and language changes
// arrive as events and lead back to these same methods.
TutorielOverlay::TutorielOverlay(
    RootView& etat, QWidget* hote, QWidget* fenetre, AncresDuTutoriel* ancres, Horloge& horloge)
    : QWidget(hote), etat(etat), hote(hote), fenetre(fenetre), ancres(ancres), horloge(horloge),
      fondu_(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("tutorielOverlay"));
    // Qt then fills no background, and the window shows through the dimming.
    setAttribute(Qt::WA_NoSystemBackground);
    // The keys go to the card's buttons; Return comes up to the overlay from them.
    setFocusPolicy(Qt::NoFocus);
    fondu_->setDuration(dureeDeNavigation);
    fondu_->setEasingCurve(QEasingCurve::InOutQuad);
    fondu_->setStartValue(0.0);
    fondu_->setEndValue(1.0);
    connect(fondu_, &QVariantAnimation::valueChanged, this, [this](const QVariant& valeur) {
        // There is no effect to drive while no card is shown.
        if (opacite != nullptr)
            opacite->setOpacity(valeur.toDouble());
    });
    if (hote != nullptr) {
        // No layout sizes the overlay: it copies the host's rectangle here and again at each
        // resize the filter sees.
        hote->installEventFilter(this);
        setGeometry(hote->rect());
    }
    if (fenetre != nullptr)
        fenetre->installEventFilter(this);
    connect(&etat, &RootView::change, this, [this](RootView::Champ champ) {
        if (champ == RootView::Champ::etapeTutoriel)
            appliquerEtape();
    });
    // While a step is shown, the focus stays in its card: what would take it in the dimmed window
    // (a shortcut, a click on the bar) gives it back to the card.
    suiviDuFocus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nouveau) {
        // A null `nouveau` or a focus in another window, such as a dialog, is left alone. Giving
        // the focus to the card emits this signal again, but the test on its descendants then
        // stops the loop.
        if (carte_ != nullptr && etape() && nouveau != nullptr && nouveau->window() == window()
            && !carte_->isAncestorOf(nouveau))
            carte_->prendreLeFocus();
    });
    // A step may already be set at this point, and no `change` signal would tell of it.
    appliquerEtape();
    raise();
}

TutorielOverlay::~TutorielOverlay()
{
    // The filters go with this object; the host and the window may be going already.
    attenteDeLAnneau.desarmer();
    // The ring is a child of the window, not of the overlay, and would outlive it.
    RepereDeBarre::retirerAnneau();
    // The widget's own destruction, after this, moves the focus away from the card: no longer ours
    // to follow.
    disconnect(suiviDuFocus);
}

void TutorielOverlay::setEnvironnementDesApercus(EnvironnementDesApercus environnement)
{
    // The struct holds references and cannot be assigned, so `emplace` destroys the old value and
    // builds a new one. A panel already shown keeps its content until the next step.
    apercus.emplace(std::move(environnement));
}

std::optional<EtapeTutoriel> TutorielOverlay::etape() const
{
    return etat.etapeTutoriel();
}

void TutorielOverlay::suivant()
{
    // Without a step nothing happens, so a late call cannot start the tutorial again.
    if (const auto courante = etape())
        etat.setEtapeTutoriel(Tutoriel::etapeDepuis(Tutoriel::rawValue(*courante) + 1));
}

void TutorielOverlay::precedent()
{
    // `colonne` is the first step, with nothing before it.
    if (const auto courante = etape(); courante && *courante != EtapeTutoriel::colonne)
        etat.setEtapeTutoriel(Tutoriel::etapeDepuis(Tutoriel::rawValue(*courante) - 1));
}

void TutorielOverlay::quitter()
{
    etat.setEtapeTutoriel(std::nullopt);
}

std::optional<QRectF> TutorielOverlay::ancre(EtapeTutoriel etape) const
{
    if (ancres == nullptr || !hote)
        return std::nullopt;
    QWidget* cible = ancres->cible(etape);
    // Positions can only be compared within one window, so a target in another one gives no
    // anchor.
    if (cible == nullptr || !cible->isVisible() || cible->window() != hote->window())
        return std::nullopt;
    // Both corners are measured from the shared window, because the target need not be a
    // descendant of the host. A target at (300, 120) and a host at (0, 50) give (300, 70).
    return QRectF(QPointF(cible->mapTo(hote->window(), QPoint(0, 0)) - hote->mapTo(hote->window(), QPoint(0, 0))),
        QSizeF(cible->size()));
}

void TutorielOverlay::appliquerEtape()
{
    const auto courante = etape();
    // The member is emptied before anything else, so that the focus slot does not pull the focus
    // back to the card that is leaving.
    CarteDEtape* ancienne = std::exchange(carte_, nullptr);
    // The old card lives on until the event loop deletes it; once cut off, it cannot change the
    // step a second time.
    if (ancienne != nullptr)
        ancienne->disconnect(this);
    else if (courante)
        // The place the keyboard was in before the tutorial, given back at its end.
        focusAvant = QApplication::focusWidget();
    // The effect belongs to the old card and goes with it, so the animation must no longer reach
    // it.
    opacite = nullptr;
    fondu_->stop();
    // The overlay stays in place between tutorials, so without a step the mouse has to pass
    // through it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !courante.has_value());
    if (courante) {
        ApercuDeFenetre* apercu = nullptr;
        if (const auto quel = Tutoriel::apercu(*courante)) {
            const QSize taille = PlacementDuTutoriel::tailleDeLApercu(*quel);
            // Worked out from the overlay's size at this moment; `disposer` later moves the panel
            // without computing the scale again.
            const double echelle = PlacementDuTutoriel::echelleDeLApercu(QSizeF(taille), QSizeF(size()));
            QWidget* contenu = apercus ? contenuDeLApercu(*quel, *apercus) : nullptr;
            apercu = new ApercuDeFenetre(taille, echelle, contenu);
        }
        carte_ = new CarteDEtape(*courante, apercu, this);
        connect(carte_, &CarteDEtape::suivantDemande, this, &TutorielOverlay::suivant);
        connect(carte_, &CarteDEtape::precedentDemande, this, &TutorielOverlay::precedent);
        connect(carte_, &CarteDEtape::quitterDemande, this, &TutorielOverlay::quitter);
        opacite = new QGraphicsOpacityEffect(carte_);
        // Fully transparent from the start, so that the card does not flash before the animation's
        // first value.
        opacite->setOpacity(0);
        carte_->setGraphicsEffect(opacite);
        // Shown before it asks for the focus, which a hidden widget cannot hold.
        carte_->show();
        raise();
        carte_->prendreLeFocus();
        fondu_->start();
    }
    // The old card may be the sender of the click that changed the step: it goes later, once the
    // focus has left it.
    if (ancienne != nullptr) {
        // Read before `hide`, which would itself move the focus away.
        const bool avaitLeFocus = ancienne->isAncestorOf(QApplication::focusWidget());
        ancienne->hide();
        ancienne->deleteLater();
        // Only the end of the tutorial gives the focus back, and only if the card still had it: a
        // focus the user has moved elsewhere stays there.
        if (!courante && avaitLeFocus && focusAvant && focusAvant->isVisible() && focusAvant->window() == window())
            focusAvant->setFocus(Qt::OtherFocusReason);
    }
    suivreLaCible();
    // The ring comes before the layout because a bar step's card is placed under the frame it
    // returns. The queued pass at the end catches sizes that settle only after this call.
    placerAnneau();
    disposer();
    programmerDisposition();
}

void TutorielOverlay::suivreLaCible()
{
    // Without this, the targets of earlier steps would go on asking for layouts.
    if (cibleSuivie)
        cibleSuivie->removeEventFilter(this);
    cibleSuivie.clear();
    const auto courante = etape();
    // A bar step has no highlight to keep in place; its ring is placed by `placerAnneau`.
    if (!courante || Tutoriel::estEtapeDeBarre(*courante) || ancres == nullptr)
        return;
    cibleSuivie = ancres->cible(*courante);
    if (cibleSuivie)
        cibleSuivie->installEventFilter(this);
}

void TutorielOverlay::programmerDisposition()
{
    // Several moves and resizes in a row thus lead to a single layout.
    if (dispositionProgrammee)
        return;
    dispositionProgrammee = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Reset before the layout, so that a request made during it is queued again instead of
            // being lost.
            dispositionProgrammee = false;
            disposer();
        },
        Qt::QueuedConnection);
}

void TutorielOverlay::placerAnneau()
{
    // This call does the work that a pending one would have done.
    attenteDeLAnneau.desarmer();
    cadreDeBarre_ = RepereDeBarre::placerAnneau(etape(), fenetre.data(), ancres, this);
    disposer();
}

void TutorielOverlay::programmerAnneau()
{
    // An event filter runs before the widget handles its resize, when the bar's buttons may still
    // be in their old places. The zero delay lets that finish first.
    attenteDeLAnneau = horloge.programmer(Horloge::Duree::zero(), [this] { placerAnneau(); });
}

void TutorielOverlay::disposer()
{
    const auto courante = etape();
    const QSizeF taille(size());
    surbrillance_ = courante ? PlacementDuTutoriel::surbrillance(courante, ancre(*courante), taille) : std::nullopt;
    if (carte_ != nullptr && courante) {
        if (carte_->estUnPanneau()) {
            // A panel is centred whatever the highlight: 900 × 600 in an overlay of 1200 × 800
            // goes to (150, 100).
            const QSize naturelle = carte_->sizeHint();
            carte_->setGeometry(
                QRect(QPoint((width() - naturelle.width()) / 2, (height() - naturelle.height()) / 2), naturelle));
        } else {
            const int largeur = int(PlacementDuTutoriel::largeurDeCarte);
            QLayout* disposition = carte_->layout();
            // Wrapped text makes the height depend on the width, so it is asked for at 330. This
            // sizes the card only; its position still rests on the assumed 215.
            const int hauteur = disposition != nullptr && disposition->hasHeightForWidth()
                ? disposition->totalHeightForWidth(largeur)
                : carte_->sizeHint().height();
            const QPointF coin
                = PlacementDuTutoriel::positionDeLaCarte(*courante, surbrillance_, cadreDeBarre_, taille);
            carte_->setGeometry(
                QRect(QPoint(int(std::round(coin.x())), int(std::round(coin.y()))), QSize(largeur, hauteur)));
        }
    }
    // The highlight and the card's shadow are painted by the overlay, so moving the card would not
    // be enough to redraw them.
    update();
}

bool TutorielOverlay::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == hote && evenement->type() == QEvent::Resize) {
        setGeometry(hote->rect());
        raise();
        programmerAnneau();
    } else if (objet == cibleSuivie
        && (evenement->type() == QEvent::Show || evenement->type() == QEvent::Hide
            || evenement->type() == QEvent::Resize || evenement->type() == QEvent::Move)) {
        // Queued rather than done at once, because the target has not handled this event yet.
        programmerDisposition();
    } else if (objet == fenetre
        && (evenement->type() == QEvent::Resize || evenement->type() == QEvent::WindowStateChange)) {
        programmerAnneau();
    }
    // The base class returns false, so the event still reaches its widget: the filter only
    // watches.
    return QWidget::eventFilter(objet, evenement);
}

void TutorielOverlay::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    disposer();
}

void TutorielOverlay::changeEvent(QEvent* evenement)
{
    QWidget::changeEvent(evenement);
    // The card's texts are fixed when it is built, so the same step is built again in the new
    // language.
    if (evenement->type() == QEvent::LanguageChange && etape())
        appliquerEtape();
}

void TutorielOverlay::paintEvent(QPaintEvent*)
{
    if (!etape())
        return;
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    QColor ombre(Qt::black);
    ombre.setAlphaF(float(PlacementDuTutoriel::opaciteDeLOmbre));
    peintre.fillPath(PlacementDuTutoriel::cheminDAssombrissement(QSizeF(size()), surbrillance_), ombre);
    if (surbrillance_) {
        // The 2-point pen is centred on its path: moving the path in by 1 keeps the line inside
        // the hole, and the radius drops from 10 to 9 to match.
        peintre.setPen(QPen(Palette::couleur(CouleurDePalette::accent, this), 2));
        peintre.setBrush(Qt::NoBrush);
        peintre.drawRoundedRect(surbrillance_->adjusted(1, 1, -1, -1), 9, 9);
    }
    // The card's shadow: black at 25 %, 18 points soft, 6 points down, faded with the card.
    if (carte_ != nullptr) {
        const double part = opacite != nullptr ? opacite->opacity() : 1.0;
        const QRectF sous = QRectF(carte_->geometry()).translated(0, 6);
        peintre.setPen(Qt::NoPen);
        constexpr int pas = 6;
        // Six rounded rectangles are stacked, the widest first, reaching 9 points beyond the
        // card's edge and then 1.5 less each time, down to 1.5. Each has an alpha of 0.25 / 6,
        // about 0.042 at full opacity, so the overlap darkens towards the card.
        for (int i = pas; i >= 1; --i) {
            const double etendue = 18.0 * i / pas;
            QColor teinte(Qt::black);
            teinte.setAlphaF(float(0.25 * part / pas));
            peintre.setBrush(teinte);
            peintre.drawRoundedRect(sous.adjusted(-etendue / 2, -etendue / 2, etendue / 2, etendue / 2),
                carte_->rayon() + etendue / 2, carte_->rayon() + etendue / 2);
        }
    }
}

void TutorielOverlay::mousePressEvent(QMouseEvent* evenement)
{
    if (!etape()) {
        evenement->ignore();
        return;
    }
    evenement->accept();
    suivant();
}

void TutorielOverlay::keyPressEvent(QKeyEvent* evenement)
{
    if (etape() && (evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter)
        && evenement->modifiers() == Qt::NoModifier) {
        suivant();
        return;
    }
    // The base class ignores the key, which lets it go on to the parent widget.
    QWidget::keyPressEvent(evenement);
}
