// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Presentation/BandeauDeLaFenetre.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Bandeaux/CroixDeFermeture.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/MainWindow/RootView.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shows RootView's banner as a floating card and moves it in and out. Each change of `banner`
// reaches suivre, which fills in the texts, arms the alarm and starts the transition through
// animer. The transition's value drives both the opacity and, through placer, the height of the
// card. The alarm and the close button do not hide the card themselves: they lower `banner` in the
// state, which brings control back to suivre. `montre` holds the id of the current banner; once it
// is empty, the end of a transition hides the card.
QColor fondDeCarte(const QWidget* vue)
{
    return apparenceDe(vue) == Apparence::sombre ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

QColor bordureDeCarte(const QWidget* vue)
{
    return apparenceDe(vue) == Apparence::sombre ? QColor(58, 65, 58) : QColor(224, 230, 224);
}

} // namespace

// The card's drop shadow, the whole drawn at the card's opacity (one effect per widget).
class OmbreEtFondu final : public QGraphicsDropShadowEffect {
public:
    using QGraphicsDropShadowEffect::QGraphicsDropShadowEffect;

    void setOpacite(double opacite)
    {
        if (opacite == opacite_)
            return;
        opacite_ = opacite;
        update();
    }

protected:
    // Multiplies the painter's own opacity instead of replacing it, and restores the painter so
    // that the fade does not reach what is drawn next.
    void draw(QPainter* peintre) override
    {
        peintre->save();
        peintre->setOpacity(peintre->opacity() * opacite_);
        QGraphicsDropShadowEffect::draw(peintre);
        peintre->restore();
    }

private:
    double opacite_ = 1;
};

QColor BandeauDeLaFenetre::couleurDeLIcone(bool erreur, const QWidget* vue)
{
    if (erreur)
        return Palette::couleur(CouleurSysteme::orange);
    return apparenceDe(vue) == Apparence::sombre ? QColor(47, 181, 52) : QColor(15, 127, 18);
}

// The icon's colour function reads `erreur` when it is called, so suivre has just the flag to
// change.
BandeauDeLaFenetre::BandeauDeLaFenetre(RootView& etat, Horloge& horloge, QWidget* hote)
    : QWidget(hote), etat(etat), horloge(horloge), hote(hote),
      icone_(new VueDeSymbole(u"checkmark.circle.fill"_s, police(StyleDeTexte::title3),
          [this](const QWidget* w) { return couleurDeLIcone(erreur, w); })),
      titre_(nouveauLibelle({}, StyleDeTexte::callout, QFont::DemiBold)),
      message_(nouveauLibelle({}, StyleDeTexte::caption)), fermeture_(new CroixDeFermeture),
      ombre(new OmbreEtFondu(this)), transition_(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(marge, marge, marge, marge);
    rangee->setSpacing(10);
    rangee->addWidget(icone_, 0, Qt::AlignVCenter);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(2);
    titre_->setWordWrap(true);
    message_->setWordWrap(true);
    textes->addWidget(titre_);
    textes->addWidget(message_);
    rangee->addLayout(textes, 1);
    rangee->addSpacing(12);
    rangee->addWidget(fermeture_, 0, Qt::AlignVCenter);
    const QString masquer = traduire(u"Masquer ce bandeau"_s);
    fermeture_->setToolTip(masquer);
    fermeture_->setAccessibleName(masquer);
    // `sortieAnimee` is false here, so suivre removes the card without a transition.
    connect(fermeture_, &QAbstractButton::clicked, this, [this] { this->etat.setBanner(std::nullopt); });

    ombre->setBlurRadius(24);
    ombre->setOffset(0, 4);
    ombre->setColor(QColor(0, 0, 0, 84));
    setGraphicsEffect(ombre);
    transition_->setDuration(dureeDeLaTransitionMs);
    connect(transition_, &QVariantAnimation::valueChanged, this, [this](const QVariant& valeur) {
        presence_ = valeur.toDouble();
        ombre->setOpacite(presence_);
        placer();
    });
    // Also runs at the end of a coming in, where `montre` is set and the card must stay.
    connect(transition_, &QVariantAnimation::finished, this, [this] {
        if (!montre)
            hide();
    });

    suivreLApparence(this, [this] { colorerLeTexte(message_, Palette::texteSecondaire(palette())); });
    hote->installEventFilter(this);
    connect(&etat, &RootView::change, this, [this](RootView::Champ champ) {
        if (champ == RootView::Champ::banner)
            suivre();
    });
    // Starts hidden, then takes up a banner that was set before this card existed.
    hide();
    suivre();
}

std::optional<QUuid> BandeauDeLaFenetre::idArme() const
{
    if (!alarme.estArmee())
        return std::nullopt;
    return montre;
}

void BandeauDeLaFenetre::suivre()
{
    const auto& banner = etat.banner();
    if (!banner) {
        alarme.desarmer();
        montre.reset();
        // `montre` is already empty, so the card hides itself once the transition reaches 0.
        if (sortieAnimee && isVisible()) {
            animer(0);
            return;
        }
        // Stopping midway does not hide the card, so that is done here; presence goes back to 0
        // for the next banner to start from above the edge.
        transition_->stop();
        presence_ = 0;
        ombre->setOpacite(0);
        hide();
        return;
    }
    erreur = banner->isError;
    icone_->setNom(erreur ? u"exclamationmark.triangle.fill"_s : u"checkmark.circle.fill"_s);
    titre_->setText(banner->title);
    message_->setText(banner->message);
    message_->setVisible(!banner->message.isEmpty());
    // The same id with other texts updates the card but leaves the running alarm alone.
    if (montre != banner->id) {
        montre = banner->id;
        alarme = horloge.programmer(duree, [this, id = banner->id] {
            // An alarm must not lower a banner that has since taken the place of its own.
            if (etat.banner() && etat.banner()->id == id) {
                // The flag is up just during the call, so suivre has to run before setBanner
                // returns for the card to leave with its transition.
                sortieAnimee = true;
                etat.setBanner(std::nullopt);
                sortieAnimee = false;
            }
        });
    }
    show();
    raise();
    animer(1);
    placer();
    update();
}

// Starts from the current presence, so a card turned back at 0.4 goes on from 0.4 without a jump.
// A transition already heading to the same value is left running instead of being restarted.
void BandeauDeLaFenetre::animer(double vers)
{
    if (transition_->state() == QAbstractAnimation::Running && transition_->endValue().toDouble() == vers)
        return;
    transition_->stop();
    if (presence_ == vers) {
        // Nothing to move: a card that had not begun to come in leaves at once.
        if (!montre)
            hide();
        return;
    }
    transition_->setEasingCurve(vers > presence_ ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    transition_->setStartValue(presence_);
    transition_->setEndValue(vers);
    transition_->start();
}

// The old panes lose their filter before the new ones get it; the QPointers skip panes destroyed
// in the meantime.
void BandeauDeLaFenetre::setPanneaux(const QList<QWidget*>& vues)
{
    for (const QPointer<QWidget>& vue : std::as_const(panneaux))
        if (vue)
            vue->removeEventFilter(this);
    panneaux.clear();
    for (QWidget* vue : vues) {
        vue->installEventFilter(this);
        panneaux.append(vue);
    }
    if (isVisible())
        placer();
}

void BandeauDeLaFenetre::placer()
{
    // Centred on the content, within the first pane shown (the whole content while none is): moved
    // aside and narrowed as much as the pane needs.
    QRect zone = hote->rect();
    for (const QPointer<QWidget>& panneau : std::as_const(panneaux))
        if (panneau && panneau->isVisibleTo(hote)) {
            zone = QRect(panneau->mapTo(hote, QPoint(0, 0)), panneau->size()).intersected(zone);
            break;
        }
    const int largeur = std::min(largeurMaximale, zone.width());
    // Brings the layout up to date with texts just changed, before its height is asked for.
    if (auto* disposition = layout())
        disposition->activate();
    // The width comes first because wrapped texts make the height depend on it. With a height of
    // 60, the top is at -60 for presence 0 (just out of view), -24 for 0.5 and 12 for 1.
    const int hauteur = hasHeightForWidth() ? heightForWidth(largeur) : sizeHint().height();
    // Out of view above the top edge, then down to its place as it comes in.
    const int haut = marge - int(std::lround((1 - presence_) * (hauteur + marge)));
    // In a host 1200 wide with a pane 400 wide starting at 800, the card is 400 wide; centring
    // gives 400, which is raised to 800. The width never exceeds the zone's, so the clamp's bounds
    // stay in order.
    const int gauche = std::clamp((hote->width() - largeur) / 2, zone.left(), zone.left() + zone.width() - largeur);
    setGeometry(gauche, haut, largeur, hauteur);
}

// Watches without consuming the events. A pane shown or hidden counts as much as one resized,
// since it can change which pane bounds the card. A hidden card is skipped, as suivre places it
// when showing it.
bool BandeauDeLaFenetre::eventFilter(QObject* objet, QEvent* evenement)
{
    const QEvent::Type type = evenement->type();
    if (isVisible()
        && ((objet == hote && type == QEvent::Resize)
            || ((type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide)
                && objet->isWidgetType() && panneaux.contains(static_cast<QWidget*>(objet)))))
        placer();
    return QWidget::eventFilter(objet, evenement);
}

void BandeauDeLaFenetre::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel border on the pixels, which keeps it sharp and
    // inside the widget.
    const QRectF carte = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath chemin;
    chemin.addRoundedRect(carte, 12, 12);
    peintre.fillPath(chemin, fondDeCarte(this));
    peintre.setPen(QPen(bordureDeCarte(this), 1));
    peintre.drawPath(chemin);
}
