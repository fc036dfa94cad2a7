// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Tutoriel/CarteDEtape.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/BoutonAvecAnneau.h"
#include "Views/Kit/Base/BoutonProeminent.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Tutoriel/ApercuDeFenetre.h"
#include "Views/Tutoriel/PlacementDuTutoriel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the card of one tutorial step in two shapes, chosen by whether a preview is given: a
// single column of fixed width, or the preview beside a column that also lists the step's points.
// colonne makes the labels and buttons for both and has to run before the appearance function,
// which uses them. The card does not change step itself: its buttons emit quitterDemande,
// precedentDemande and suivantDemande, and focusNextPrevChild keeps Tab among them.
QPushButton* nouveauBouton(const QString& texte)
{
    // With the kit's focus ring while the keyboard's focus is on it.
    auto* bouton = new BoutonAvecAnneau(texte);
    // In a dialog, an auto-default button becomes the default one while it has the focus; turned
    // off, this leaves that part to suivant_.
    bouton->setAutoDefault(false);
    bouton->setFocusPolicy(Qt::StrongFocus);
    return bouton;
}

} // namespace

CarteDEtape::CarteDEtape(EtapeTutoriel etape, ApercuDeFenetre* apercu, QWidget* parent)
    : QWidget(parent), etape_(etape), apercu_(apercu)
{
    setAttribute(Qt::WA_StyledBackground, false);
    setObjectName(apercu_ != nullptr ? u"panneauDApercu"_s : u"carteDEtape"_s);
    if (apercu_ == nullptr) {
        auto* contenu = new QVBoxLayout(this);
        contenu->setContentsMargins(16, 16, 16, 16);
        contenu->setSpacing(0);
        contenu->addWidget(colonne(this));
        setFixedWidth(int(PlacementDuTutoriel::largeurDeCarte));
    } else {
        auto* rangee = new QHBoxLayout(this);
        rangee->setContentsMargins(18, 18, 18, 18);
        rangee->setSpacing(18);
        // The card becomes the preview's parent and so deletes it with itself.
        apercu_->setParent(this);
        rangee->addWidget(apercu_, 0, Qt::AlignTop);
        auto* droite = colonne(this);
        droite->setFixedWidth(int(PlacementDuTutoriel::largeurDeColonne));
        rangee->addWidget(droite);
    }
    suivreLApparence(this, [this] {
        const QColor secondaire = Palette::texteSecondaire(palette());
        colorerLeTexte(compteur_, secondaire);
        colorerLeTexte(texte_, secondaire);
        colorerLeTexte(quitter_, secondaire);
        rendreProeminent(suivant_, this);
        // The points' symbols in the palette's green of the appearance.
        const int cote = QFontMetrics(police(StyleDeTexte::callout)).height();
        const QColor vert = Palette::couleur(CouleurDePalette::accent, this);
        for (QLabel* symbole : std::as_const(symboles_))
            symbole->setPixmap(
                Symboles::teinte(symbole->property("symbole").toString(), cote, vert, devicePixelRatioF()));
    });
}

// Sets the label and button members as it builds, so it may run only once per card: a second call
// would overwrite those pointers and append to symboles_ and points_ again.
QWidget* CarteDEtape::colonne(QWidget* parent)
{
    auto* bloc = new QWidget(parent);
    auto* pile = new QVBoxLayout(bloc);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(10);

    auto* entete = new QHBoxLayout;
    entete->setSpacing(8);
    titre_ = nouveauLibelle(Tutoriel::titre(etape_), StyleDeTexte::callout, QFont::DemiBold);
    titre_->setWordWrap(true);
    // Raw values are numbered from 0, hence the + 1: a step whose raw value is 2 is shown as the
    // third.
    compteur_ = nouveauLibelle(
        u"%1/%2"_s.arg(Tutoriel::rawValue(etape_) + 1).arg(Tutoriel::nombreDEtapes), StyleDeTexte::caption2);
    entete->addWidget(titre_, 1, Qt::AlignVCenter);
    entete->addWidget(compteur_, 0, Qt::AlignVCenter);
    pile->addLayout(entete);

    texte_ = nouveauLibelle(Tutoriel::texte(etape_), StyleDeTexte::callout);
    texte_->setWordWrap(true);
    pile->addWidget(texte_);

    if (apercu_ != nullptr) {
        for (const PointTutoriel& point : Tutoriel::points(etape_)) {
            auto* rangee = new QHBoxLayout;
            rangee->setSpacing(10);
            auto* symbole = new QLabel;
            symbole->setFixedWidth(20);
            symbole->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            // A pixmap cannot follow a change of colour, so the symbol's name stays on the label
            // for the appearance function to draw it again.
            symbole->setProperty("symbole", point.symbole);
            symboles_.append(symbole);
            auto* phrase = nouveauLibelle(point.texte, StyleDeTexte::callout);
            phrase->setWordWrap(true);
            points_.append(phrase);
            rangee->addWidget(symbole, 0, Qt::AlignTop);
            rangee->addWidget(phrase, 1, Qt::AlignTop);
            pile->addLayout(rangee);
        }
        pile->addSpacing(18);
        // Takes up the height left beside a taller preview, which keeps the buttons at the foot of
        // the column.
        pile->addStretch(1);
    } else {
        pile->addSpacing(8);
    }

    auto* boutons = new QHBoxLayout;
    boutons->setSpacing(10);
    quitter_ = nouveauBouton(traduire(u"Quitter"_s));
    quitter_->setFlat(true);
    quitter_->setFont(police(StyleDeTexte::callout));
    connect(quitter_, &QPushButton::clicked, this, &CarteDEtape::quitterDemande);
    boutons->addWidget(quitter_);
    boutons->addStretch(1);
    // On a card without preview, `colonne` gets no such button, so code using precedent_ must
    // allow for null, as focusNextPrevChild does.
    if (apercu_ != nullptr || etape_ != EtapeTutoriel::colonne) {
        precedent_ = nouveauBouton(traduire(u"Précédent"_s));
        connect(precedent_, &QPushButton::clicked, this, &CarteDEtape::precedentDemande);
        boutons->addWidget(precedent_);
    }
    // Only the text differs on `aide`: the click still emits suivantDemande, and the receiver has
    // to tell the end from an ordinary step.
    suivant_ = nouveauBouton(traduire(etape_ == EtapeTutoriel::aide ? u"Terminer"_s : u"Suivant"_s));
    suivant_->setDefault(true);
    connect(suivant_, &QPushButton::clicked, this, &CarteDEtape::suivantDemande);
    boutons->addWidget(suivant_);
    pile->addLayout(boutons);
    return bloc;
}

void CarteDEtape::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // Half a point of inset puts the 1-point border wholly inside the widget.
    const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    peintre.setPen(QPen(Palette::couleur(CouleurDePalette::bordure, this), 1));
    peintre.setBrush(Palette::couleur(CouleurDePalette::surface, this));
    peintre.drawRoundedRect(cadre, rayon(), rayon());
}

void CarteDEtape::mousePressEvent(QMouseEvent* evenement)
{
    // An ignored press would go on to the parent widget; accepting it stops it at the card.
    evenement->accept();
}

void CarteDEtape::prendreLeFocus()
{
    suivant_->setFocus(Qt::OtherFocusReason);
}

// Qt passes a Tab press up from the focused button to here. Returning true says the move is done,
// so the focus circles within the card instead of leaving for the rest of the window; false means
// no button could take it.
bool CarteDEtape::focusNextPrevChild(bool versLAvant)
{
    QList<QPushButton*> boutons;
    for (QPushButton* bouton : {quitter_, precedent_, suivant_})
        if (bouton != nullptr && bouton->isVisibleTo(this) && bouton->isEnabled())
            boutons.append(bouton);
    if (boutons.isEmpty())
        return false;
    const qsizetype ici = boutons.indexOf(QApplication::focusWidget());
    const qsizetype n = boutons.size();
    // Going back adds n - 1 rather than -1 so that the remainder is never negative: with 3
    // buttons, back from 0 gives (0 + 2) % 3 = 2, and forward from 2 gives 0. When none of them
    // has the focus, `ici` is -1 and the move starts at the first button going forward, at the
    // last going back.
    const qsizetype suivant = ici < 0 ? (versLAvant ? 0 : n - 1) : (ici + (versLAvant ? 1 : n - 1)) % n;
    boutons[suivant]->setFocus(versLAvant ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
