// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Champs/ChampDeSaisie.h"

#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/Kit/Champs/GardeDeSaisie.h"
#include "Views/Kit/Champs/StyleDeChamp.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

QPointer<QWidget> fenetrePrincipale;

namespace {

// Marks the multi-line editor of a field, a text field as much as a line edit is.
constexpr char proprieteMultiligne[] = "pictavoChampMultiligne";

// The field whose open edit has lent the keyboard focus to a menu bar (one at a time: the focus
// is one).
QPointer<ChampDeSaisie> champPrete;

} // namespace

// The binding and hook of the object an edit began on: the commit reads and reports through them
// even when the field has been handed another object since.
struct ChampDeSaisie::Cible {
    Liaison<QString> valeur;
    Annuler annuler;
};

ChampDeSaisie::ChampDeSaisie(Liaison<QString> valeur, std::optional<int> lignes, const QFont& police,
    Affichage affichage, ParDefaut parDefaut, std::optional<QString> invite, Annuler annuler,
    std::optional<QUuid> cible, QWidget* parent)
    : QWidget(parent), valeur(std::move(valeur)), lignes(lignes), affichage(std::move(affichage)),
      parDefaut(std::move(parDefaut)), annuler(std::move(annuler)), cible(cible)
{
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    QWidget* controle = nullptr;
    if (lignes) {
        zone = new QPlainTextEdit(this);
        zone->setProperty(proprieteMultiligne, true);
        zone->setTabChangesFocus(true);
        zone->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        zone->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        garde = new GardeDeSaisie(zone, this);
        connect(zone, &QPlainTextEdit::textChanged, this, [this] {
            if (miseAJourInterne)
                return;
            // The guard may put another text into the control: that change is its own.
            miseAJourInterne = true;
            const QString texte = garde->filtrer(brouillonCourant);
            miseAJourInterne = false;
            ecrireLeBrouillon(texte);
        });
        connect(zone->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { ajusterLaHauteur(); });
        controle = zone;
    } else {
        ligne = new QLineEdit(this);
        garde = new GardeDeSaisie(ligne, this);
        connect(ligne, &QLineEdit::textEdited, this, [this] { ecrireLeBrouillon(garde->filtrer(brouillonCourant)); });
        controle = ligne;
    }
    controle->setFont(police);
    StyleDeChamp::appliquer(controle, 6);
    if (invite) {
        if (ligne != nullptr)
            ligne->setPlaceholderText(*invite);
        else
            zone->setPlaceholderText(*invite);
    }
    controle->installEventFilter(this);
    disposition->addWidget(controle);
    disposition->addWidget(garde->avis());
    setFocusProxy(controle);

    valeurVue = this->valeur.lire();
    montrer(texteAffiche());
    ajusterLaHauteur();
}

ChampDeSaisie::~ChampDeSaisie()
{
    editeur()->removeEventFilter(this);
    disconnect(suiviDuPret);
    if (actif || auDebut) {
        actif = false;
        fermerLEdition();
    }
}

void ChampDeSaisie::changerDeCible(
    Liaison<QString> nouvelle, Annuler nouveauCrochet, std::optional<QUuid> nouvelleCible)
{
    const bool autreObjet = nouvelleCible != cible;
    valeur = std::move(nouvelle);
    annuler = std::move(nouveauCrochet);
    cible = nouvelleCible;
    if (autreObjet && auDebut) {
        fermerLEdition();
        if (actif)
            ouvrirLEdition();
        valeurVue = valeur.lire();
        return;
    }
    actualiser();
}

void ChampDeSaisie::actualiser()
{
    const QString actuelle = valeur.lire();
    if (!actif) {
        if (brouillonCourant != texteAffiche())
            montrer(texteAffiche());
    } else if (actuelle != valeurVue && (!dernierEcrit || *dernierEcrit != actuelle)) {
        montrer(texteEnEdition());
        dernierEcrit = actuelle;
    }
    valeurVue = actuelle;
}

QString ChampDeSaisie::texteAffiche() const
{
    const QString actuelle = valeur.lire();
    if (actuelle.isEmpty() && parDefaut)
        return affichage(parDefaut());
    return affichage(actuelle);
}

QString ChampDeSaisie::texteEnEdition() const
{
    const QString actuelle = valeur.lire();
    if (actuelle.isEmpty() && parDefaut)
        return parDefaut();
    return actuelle;
}

QString ChampDeSaisie::brouillon() const
{
    return brouillonCourant;
}

bool ChampDeSaisie::enEdition() const
{
    return auDebut.has_value();
}

bool ChampDeSaisie::changementEnCours() const
{
    if (!auDebut)
        return false;
    return (enCours ? enCours->valeur.lire() : valeur.lire()) != *auDebut;
}

ChampDeSaisie* ChampDeSaisie::preteALaBarre(const QWidget* fenetre)
{
    if (!champPrete || fenetre == nullptr || champPrete->window() != fenetre->window())
        return nullptr;
    return champPrete;
}

void ChampDeSaisie::preter()
{
    champPrete = this;
    disconnect(suiviDuPret);
    // The focus goes on from the menu bar: back to the field, to a menu (still lent), or to
    // anything else, which ends the edit as a loss of focus would.
    suiviDuPret = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* maintenant) {
        if (maintenant == nullptr || qobject_cast<QMenuBar*>(maintenant) != nullptr
            || qobject_cast<QMenu*>(maintenant) != nullptr)
            return;
        reprendre();
        if (maintenant != editeur() && actif) {
            actif = false;
            fermerLEdition();
        }
    });
}

void ChampDeSaisie::reprendre()
{
    disconnect(suiviDuPret);
    if (champPrete == this)
        champPrete = nullptr;
}

QWidget* ChampDeSaisie::editeur() const
{
    return ligne != nullptr ? static_cast<QWidget*>(ligne) : zone;
}

QLabel* ChampDeSaisie::avis() const
{
    return garde->avis();
}

bool ChampDeSaisie::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == editeur()) {
        if (evenement->type() == QEvent::FocusIn) {
            reprendre();
            if (!actif) {
                actif = true;
                ouvrirLEdition();
            }
        } else if (evenement->type() == QEvent::FocusOut && actif) {
            // A context menu over the field, or another window made active, keeps the edit open
            // (the focus comes back to the field); so does the menu bar, which lends it back. Any
            // other loss of focus ends it.
            const Qt::FocusReason raison = static_cast<QFocusEvent*>(evenement)->reason();
            if (raison == Qt::MenuBarFocusReason && qobject_cast<QMenuBar*>(QApplication::focusWidget()) != nullptr) {
                preter();
            } else if (raison != Qt::PopupFocusReason && raison != Qt::ActiveWindowFocusReason) {
                reprendre();
                actif = false;
                fermerLEdition();
            }
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

void ChampDeSaisie::hideEvent(QHideEvent* evenement)
{
    if (!evenement->spontaneous() && (actif || auDebut)) {
        reprendre();
        actif = false;
        fermerLEdition();
    }
    QWidget::hideEvent(evenement);
}

void ChampDeSaisie::ecrireLeBrouillon(const QString& texte)
{
    brouillonCourant = texte;
    QString aStocker = texte;
    // While editing the default shows untransformed; outside an edit, as displayed.
    if (parDefaut && !texte.isEmpty() && texte == (auDebut ? parDefaut() : affichage(parDefaut())))
        aStocker.clear();
    dernierEcrit = aStocker;
    valeurVue = aStocker;
    if (valeur.lire() != aStocker)
        valeur.ecrire(aStocker);
}

void ChampDeSaisie::montrer(const QString& texte)
{
    brouillonCourant = texte;
    miseAJourInterne = true;
    // Replacing the text also clears the control's own undo history.
    if (ligne != nullptr) {
        ligne->setText(texte);
    } else {
        zone->setPlainText(texte);
        zone->document()->clearUndoRedoStacks();
    }
    miseAJourInterne = false;
}

void ChampDeSaisie::ouvrirLEdition()
{
    const QString actuelle = valeur.lire();
    auDebut = actuelle;
    dernierEcrit = actuelle;
    valeurVue = actuelle;
    enCours = std::make_shared<Cible>(Cible{valeur, annuler});
    // The edit works on the stored text, not on its display form.
    const QString aEditer = texteEnEdition();
    if (brouillonCourant != aEditer)
        montrer(aEditer);
}

void ChampDeSaisie::fermerLEdition()
{
    const std::optional<QString> debut = std::exchange(auDebut, std::nullopt);
    const std::shared_ptr<Cible> capturee = std::exchange(enCours, nullptr);
    // The keystroke-by-keystroke history of the control goes: Undo steps back whole edits.
    montrer(texteAffiche());
    const QString fin = capturee ? capturee->valeur.lire() : valeur.lire();
    const Annuler& crochet = capturee ? capturee->annuler : annuler;
    if (!debut || *debut == fin || !crochet)
        return;
    crochet(*debut, fin);
}

void ChampDeSaisie::setLignesAuPlus(int nombre)
{
    auPlus = nombre;
    ajusterLaHauteur();
}

void ChampDeSaisie::ajusterLaHauteur()
{
    if (zone == nullptr)
        return;
    const QTextDocument* document = zone->document();
    // The plain-text layout measures its height in lines.
    const int lignesDuTexte = static_cast<int>(std::ceil(document->documentLayout()->documentSize().height()));
    int nombre = std::max(lignes.value_or(1), lignesDuTexte);
    if (auPlus)
        nombre = std::min(nombre, std::max(*auPlus, lignes.value_or(1)));
    // Beyond its bound the field scrolls.
    zone->setVerticalScrollBarPolicy(nombre < lignesDuTexte ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const QMargins marges = zone->contentsMargins();
    const int hauteur = nombre * zone->fontMetrics().lineSpacing() + static_cast<int>(2 * document->documentMargin())
        + marges.top() + marges.bottom();
    zone->setFixedHeight(hauteur);
}

void terminerLaSaisie()
{
    if (!fenetrePrincipale)
        return;
    QWidget* focalise = fenetrePrincipale->focusWidget();
    // A field that lent the focus to the menu bar ends its edit where it is.
    if (ChampDeSaisie* prete = ChampDeSaisie::preteALaBarre(fenetrePrincipale); prete != nullptr) {
        prete->reprendre();
        if (prete->actif) {
            prete->actif = false;
            prete->fermerLEdition();
        }
        return;
    }
    // A search field being typed in keeps the focus.
    if (focalise == nullptr || !estUnChampDeTexte(focalise) || qobject_cast<ChampDeRecherche*>(focalise) != nullptr)
        return;
    focalise->clearFocus();
}

bool estUnChampDeTexte(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) != nullptr || widget->property(proprieteMultiligne).toBool();
}
