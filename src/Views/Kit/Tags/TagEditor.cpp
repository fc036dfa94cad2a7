// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Tags/TagEditor.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Champs/GardeDeSaisie.h"
#include "Views/Kit/Champs/StyleDeChamp.h"
#include "Views/Kit/Disposition/FlowLayout.h"
#include "Views/Kit/Fenetres/FinDuGlisser.h"
#include "Views/Kit/Tags/DecouperMotsCles.h"
#include "Views/Kit/Tags/PastilleDeMotCle.h"
#include "Views/Kit/Tags/RetraitDeMotCle.h"

#include <QApplication>
#include <QDrag>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

// Shows a list, read and written through a Liaison, as chips, and turns typed text into additions
// to it. A removal or a committed entry reads the list, writes the new one, calls actualiser to
// rebuild the chips and then reports both lists. Return, the button, a lost focus, hiding, a
// change of target and destruction all lead to validerLaSaisie; dejaPris holds the destination
// captured when the editing began. A drag spreads over several calls that share motEnDeplacement
// and avantDeplacement, until finirLeDeplacement consumes the snapshot and reports at most once.
TagEditor::TagEditor(Liaison<QStringList> tags, const QString& placeholder, Affichage affichage,
    ApresChangement apresChangement, Manuels manuels, std::optional<QUuid> cible, QWidget* parent)
    : QWidget(parent), tags(std::move(tags)), affichage(std::move(affichage)),
      apresChangement(std::move(apresChangement)), manuels(std::move(manuels)), cible(cible),
      retrait(std::make_shared<RetraitDeMotCle>()), conteneur(new QWidget(this)),
      disposition(new FlowLayout(espacementDesPastilles, conteneur)), saisie(new QLineEdit(this)),
      ajouter(new QPushButton(traduire(QStringLiteral("Ajouter")), this)), garde(new GardeDeSaisie(saisie, this))
{
    retrait->retirer = [this](const QString& motCle) { retirer(motCle); };

    // As tall as its content, whatever room it is given.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    conteneur->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(8);
    pile->addWidget(conteneur);
    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(6);
    rangee->addWidget(saisie, 1);
    rangee->addWidget(ajouter, 0, Qt::AlignVCenter);
    pile->addLayout(rangee);
    pile->addWidget(garde->avis());

    saisie->setPlaceholderText(placeholder);
    StyleDeChamp::appliquer(saisie, 6);
    saisie->installEventFilter(this);
    ajouter->setFont(police(StyleDeTexte::subheadline));
    ajouter->setVisible(false);
    connect(
        saisie, &QLineEdit::textChanged, this, [this](const QString& texte) { ajouter->setVisible(!texte.isEmpty()); });
    // A long paste of keywords is taken whole, then cut at the separators.
    connect(saisie, &QLineEdit::textEdited, this, [this] { saisieGardee = garde->filtrer(saisieGardee); });
    connect(saisie, &QLineEdit::returnPressed, this, &TagEditor::ajouterLaSaisie);
    connect(ajouter, &QPushButton::clicked, this, &TagEditor::ajouterLaSaisie);

    // This signal and the return of exec() in glisser can both announce the end of one drag;
    // terminerLeGlisser ignores whichever comes second, because motEnDeplacement is empty by then.
    connect(&FinDuGlisser::centre(), &FinDuGlisser::pictavoFinDuGlisser, this, &TagEditor::terminerLeGlisser);
    connect(
        qApp, &QApplication::focusChanged, this, [this](QWidget* ancien, QWidget*) { surFinDeSaisieAilleurs(ancien); });

    actualiser();
}

TagEditor::~TagEditor()
{
    // Taken off before the last commit, so that a focus event during the teardown no longer
    // reaches eventFilter.
    saisie->removeEventFilter(this);
    if (!saisie->text().isEmpty())
        validerLaSaisie(*destinationDeLaSaisie());
}

void TagEditor::changerDeCible(Liaison<QStringList> nouvelle, ApresChangement nouvelApres, Manuels nouveauxManuels,
    std::optional<QUuid> nouvelleCible)
{
    // The id alone tells a new object from a fresh binding to the same one, and two missing ids
    // compare equal. With the same id, the typed text, the drag and dejaPris stay as they are.
    const bool autreObjet = nouvelleCible != cible;
    // Must come before the members are replaced: when nothing was captured, destinationDeLaSaisie
    // builds the destination from them, and the text would go to the new object.
    if (autreObjet && !saisie->text().isEmpty())
        validerLaSaisie(*destinationDeLaSaisie());
    tags = std::move(nouvelle);
    apresChangement = std::move(nouvelApres);
    manuels = std::move(nouveauxManuels);
    cible = nouvelleCible;
    if (autreObjet) {
        // An entry that still has the focus gets no new FocusIn, so the new object's destination
        // is captured here.
        dejaPris = saisit ? destinationCourante() : nullptr;
        motEnDeplacement.reset();
        avantDeplacement.reset();
    }
    actualiser();
}

// Matches the list against the present chips by content, so that an unchanged keyword keeps its
// widget and its position. Going from [a, b] to [b, c] reuses the chip of b, drops that of a and
// creates one for c.
void TagEditor::actualiser()
{
    const QStringList liste = tags.lire();
    QList<PastilleDeMotCle*> anciennes = puces;
    QList<PastilleDeMotCle*> nouvelles;
    nouvelles.reserve(liste.size());
    for (const QString& motCle : liste) {
        PastilleDeMotCle::Contenu contenu{motCle, affichage(motCle), retrait};
        const auto pareille = std::ranges::find_if(
            anciennes, [&contenu](const PastilleDeMotCle* p) { return p->contenu() == contenu; });
        if (pareille != anciennes.end()) {
            nouvelles.push_back(*pareille);
            // A chip is matched only once, so a keyword listed twice gets two chips.
            anciennes.erase(pareille);
            continue;
        }
        auto* pastille = new PastilleDeMotCle(std::move(contenu), conteneur);
        // The chip receives closures over this editor instead of copies, so a drop reads the list
        // and the dragged word as they are at that moment, even after changerDeCible.
        pastille->accepterLesDeplacements(DeplacerMotCle(motCle,
            {[this] { return tags.lire(); }, [this](const QStringList& l) { ecrireEnAnimant(l); }},
            {[this] { return motEnDeplacement; },
                [this](const std::optional<QString>& m) {
                    motEnDeplacement = m;
                    montrerLeDeplacement();
                }},
            [this] { finirLeDeplacement(); }));
        connect(pastille, &PastilleDeMotCle::glisser, this, [this, pastille] { glisser(pastille); });
        nouvelles.push_back(pastille);
    }
    // A chip may be removed from inside its own cross's click: it goes once that is over.
    for (PastilleDeMotCle* ancienne : std::as_const(anciennes)) {
        disposition->removeWidget(ancienne);
        ancienne->hide();
        ancienne->deleteLater();
    }
    // Adding to a layout appends, so reused chips are taken out first; otherwise they would keep
    // their old rank instead of following the list.
    for (PastilleDeMotCle* pastille : std::as_const(nouvelles))
        disposition->removeWidget(pastille);
    for (PastilleDeMotCle* pastille : std::as_const(nouvelles)) {
        disposition->addWidget(pastille);
        pastille->show();
    }
    puces = std::move(nouvelles);
    conteneur->setVisible(!liste.isEmpty());
    montrerLeDeplacement();
}

void TagEditor::retirer(const QString& motCle)
{
    const QStringList avant = tags.lire();
    // Read before the write, because the owner's answer may change once the list has.
    const QStringList manuelsAvant = manuels ? manuels() : QStringList{};
    QStringList apres = avant;
    apres.removeAll(motCle);
    tags.ecrire(apres);
    actualiser();
    if (apres != avant && apresChangement)
        apresChangement(avant, apres, manuelsAvant);
}

std::unique_ptr<QMimeData> TagEditor::commencerLeDeplacement(const QString& motCle)
{
    motEnDeplacement = motCle;
    avantDeplacement = std::pair{tags.lire(), manuels ? manuels() : QStringList{}};
    montrerLeDeplacement();
    auto donnees = std::make_unique<QMimeData>();
    donnees->setText(motCle);
    return donnees;
}

// The exchange empties the snapshot before the callback runs, so a second call for the same drag
// returns at once. Only the two ends are compared: [a, b, c] reordered to [b, a, c] and back again
// reports nothing.
void TagEditor::finirLeDeplacement()
{
    const auto instantane = std::exchange(avantDeplacement, std::nullopt);
    if (!instantane)
        return;
    const QStringList actuelle = tags.lire();
    if (actuelle != instantane->first && apresChangement)
        apresChangement(instantane->first, actuelle, instantane->second);
}

QLineEdit* TagEditor::champ() const
{
    return saisie;
}

QLabel* TagEditor::avis() const
{
    return garde->avis();
}

QPushButton* TagEditor::boutonAjouter() const
{
    return ajouter;
}

QWidget* TagEditor::flux() const
{
    return conteneur;
}

QList<PastilleDeMotCle*> TagEditor::pastilles() const
{
    return puces;
}

std::optional<QString> TagEditor::enDeplacement() const
{
    return motEnDeplacement;
}

bool TagEditor::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == saisie) {
        // The destination is captured once per editing. A popup such as the context menu takes the
        // focus without ending it: saisit stays true, and the FocusIn that follows keeps the first
        // capture.
        if (evenement->type() == QEvent::FocusIn && !saisit) {
            saisit = true;
            dejaPris = destinationCourante();
        } else if (evenement->type() == QEvent::FocusOut && saisit
            && static_cast<QFocusEvent*>(evenement)->reason() != Qt::PopupFocusReason) {
            saisit = false;
            // Commits before dejaPris is reset, since the text belongs to the captured list.
            validerLaSaisie(*destinationDeLaSaisie());
            dejaPris.reset();
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

void TagEditor::hideEvent(QHideEvent* evenement)
{
    // A spontaneous hide comes from the window system, as when the window is minimised; the typed
    // text then stays in the entry.
    if (!evenement->spontaneous() && !saisie->text().isEmpty())
        validerLaSaisie(*destinationDeLaSaisie());
    QWidget::hideEvent(evenement);
}

std::shared_ptr<TagEditor::Destination> TagEditor::destinationCourante() const
{
    return std::make_shared<Destination>(Destination{tags, apresChangement, manuels});
}

// Returns shared ownership, so the destination outlives the commit using it even if a callback
// resets or replaces dejaPris meanwhile.
std::shared_ptr<TagEditor::Destination> TagEditor::destinationDeLaSaisie() const
{
    return dejaPris ? dejaPris : destinationCourante();
}

// Empties the entry before writing or reporting, so that a commit set off by a callback finds no
// text left. With [Mer] in the list and the pieces "mer" and "Plage", only the second is new and
// the list becomes [Mer, Plage].
void TagEditor::validerLaSaisie(const Destination& destination)
{
    const QStringList morceaux = decouperMotsCles(saisie->text());
    // Emptied with its typing history: the words are chips now, and Ctrl+Z takes back the step that
    // added them, not the typing.
    saisie->setText(QString());
    // setText does not emit textEdited, so the kept copy has to be cleared by hand.
    saisieGardee.clear();
    const QStringList avant = destination.tags.lire();
    const QStringList manuelsAvant = destination.manuels ? destination.manuels() : QStringList{};
    // Pieces are checked against this growing list, not against `avant`, so a word typed twice in
    // one entry is added once.
    QStringList nouvelle = avant;
    for (const QString& morceau : morceaux)
        if (!contientSansCasse(nouvelle, morceau))
            nouvelle.push_back(morceau);
    if (nouvelle == avant)
        return;
    destination.tags.ecrire(nouvelle);
    // Redraws from the editor's own `tags`; when the destination is another object's list, the
    // chips still show the current one.
    actualiser();
    if (destination.apres)
        destination.apres(avant, nouvelle, manuelsAvant);
}

void TagEditor::ajouterLaSaisie()
{
    validerLaSaisie(*destinationCourante());
}

// Relies on actualiser reusing chips: the widgets that served as keys before the write are looked
// up again after it. A new chip has no recorded position, so its start defaults to where it stands
// and it does not slide.
void TagEditor::ecrireEnAnimant(const QStringList& liste)
{
    QHash<PastilleDeMotCle*, QPoint> positions;
    for (PastilleDeMotCle* pastille : std::as_const(puces))
        positions.insert(pastille, pastille->pos());
    tags.ecrire(liste);
    actualiser();
    // Lays the chips out now instead of on a later event, so that pos() below is already the final
    // place.
    disposition->setGeometry(conteneur->rect());
    for (PastilleDeMotCle* pastille : std::as_const(puces)) {
        const QPoint depart = positions.value(pastille, pastille->pos());
        if (depart == pastille->pos())
            continue;
        auto* animation = new QPropertyAnimation(pastille, "pos", pastille);
        animation->setDuration(dureeDuDeplacementMs);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        animation->setStartValue(depart);
        animation->setEndValue(pastille->pos());
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void TagEditor::montrerLeDeplacement()
{
    for (PastilleDeMotCle* pastille : std::as_const(puces)) {
        const bool deplacee = motEnDeplacement && pastille->mot() == *motEnDeplacement;
        if (!deplacee) {
            // Removing the effect also deletes it, since the widget owns the effect set on it.
            pastille->setGraphicsEffect(nullptr);
        } else if (pastille->graphicsEffect() == nullptr) {
            auto* effet = new QGraphicsOpacityEffect(pastille);
            effet->setOpacity(opaciteEnDeplacement);
            pastille->setGraphicsEffect(effet);
        }
    }
}

void TagEditor::glisser(PastilleDeMotCle* pastille)
{
    auto* drag = new QDrag(pastille);
    drag->setMimeData(commencerLeDeplacement(pastille->mot()).release());
    drag->setPixmap(pastille->grab());
    drag->setHotSpot(pastille->rect().center());
    // exec() runs its own event loop, during which this editor may be destroyed.
    QPointer<TagEditor> editeur(this);
    drag->exec(Qt::MoveAction);
    // The drag is over wherever the chip was let go; one dropped on a chip has already ended it.
    if (editeur)
        terminerLeGlisser();
}

void TagEditor::terminerLeGlisser()
{
    if (!motEnDeplacement)
        return;
    motEnDeplacement.reset();
    montrerLeDeplacement();
    finirLeDeplacement();
}

void TagEditor::surFinDeSaisieAilleurs(QWidget* ancien)
{
    // Another text field of the application ended its editing: a typed entry here commits.
    if (ancien == nullptr || ancien == saisie || !estUnChampDeTexte(ancien) || saisie->text().isEmpty())
        return;
    validerLaSaisie(*destinationDeLaSaisie());
}
