// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/Annulations.h"

#include "Library/Annulations/EtatDesAnnulations.h"
#include "Library/Annulations/FileDesLots.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Records/Photo.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/FilPrincipal.h"

#include <QEvent>
#include <QSet>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

namespace Annulations {

namespace {

// A step on the undo stack. Undo runs `annuler`, redo runs `refaire`, both rebased over the
// background writes made since the registration; the two directions share one inscription and
// show the same name, kept untranslated for changes of language. Pushing a command runs its redo
// at once: that first one is skipped, the operation being already applied when it registers.
class Etape final : public QUndoCommand {
public:
    Etape(NomDEtape nom, std::shared_ptr<Inscription> inscription, std::function<void()> annuler,
        std::function<void()> refaire)
        : QUndoCommand(nom.texte()), nom(std::move(nom)), inscription(std::move(inscription)),
          annuler(std::move(annuler)), refaire(std::move(refaire))
    {
    }

    void retraduire() { setText(nom.texte()); }

    void undo() override { rejouer(annuler, *inscription); }

    void redo() override
    {
        if (dejaAppliquee) {
            dejaAppliquee = false;
            return;
        }
        rejouer(refaire, *inscription);
    }

private:
    NomDEtape nom;
    std::shared_ptr<Inscription> inscription;
    std::function<void()> annuler;
    std::function<void()> refaire;
    bool dejaAppliquee = true;
};

// Retranslates its stack's steps when a change of language reaches the stack.
class SuiviDeLaLangue final : public QObject {
public:
    static constexpr QStringView nomDeLObjet = u"Annulations::SuiviDeLaLangue";

    explicit SuiviDeLaLangue(QUndoStack& pile) : QObject(&pile)
    {
        setObjectName(nomDeLObjet.toString());
        pile.installEventFilter(this);
    }

    static void suivre(QUndoStack& pile)
    {
        if (pile.findChild<QObject*>(nomDeLObjet.toString(), Qt::FindDirectChildrenOnly) == nullptr)
            new SuiviDeLaLangue(pile);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::LanguageChange)
            if (auto* pile = qobject_cast<QUndoStack*>(objet))
                Annulations::retraduire(*pile);
        return QObject::eventFilter(objet, evenement);
    }
};

} // namespace

namespace interne {

Etat& etat()
{
    static Etat e;
    return e;
}

void retirerLesEtapesMortes()
{
    auto& inscriptions = etat().inscriptions;
    inscriptions.removeIf([](const std::weak_ptr<Inscription>& faible) { return faible.expired(); });
}

} // namespace interne

using interne::etat;

void inscrire(
    const NomDEtape& nom, QUndoStack* gestionnaire, std::function<void()> annuler, std::function<void()> refaire)
{
    FilPrincipal::exiger(Q_FUNC_INFO);
    if (gestionnaire == nullptr)
        return;
    auto& e = etat();
    auto inscription = std::make_shared<Inscription>();
    inscription->numero = ++e.compteur;
    e.inscriptions.push_back(inscription);
    elaguer();
    SuiviDeLaLangue::suivre(*gestionnaire);
    gestionnaire->push(new Etape(nom, std::move(inscription), std::move(annuler), std::move(refaire)));
}

void retraduire(QUndoStack& pile)
{
    FilPrincipal::exiger(Q_FUNC_INFO);
    for (int i = 0; i < pile.count(); ++i) {
        // The stack hands its steps out read-only; they are ours, and only their text changes.
        if (const auto* etape = dynamic_cast<const Etape*>(pile.command(i)))
            const_cast<Etape*>(etape)->retraduire(); // NOLINT(cppcoreguidelines-pro-type-const-cast)
    }
    Q_EMIT pile.undoTextChanged(pile.undoText());
    Q_EMIT pile.redoTextChanged(pile.redoText());
}

void rejouer(const std::function<void()>& action, Inscription& inscription)
{
    // Undo and redo come from the menu commands, on the main thread.
    FilPrincipal::exiger(Q_FUNC_INFO);
    appliquer(action, inscription);
}

void appliquer(const std::function<void()>& action, Inscription& inscription)
{
    const auto executer = [&] {
        if (action)
            action();
    };
    auto& e = etat();

    // For each field, its value just before the first background write that followed the step.
    QHash<CleDeChamp, QVariant> avants;
    QHash<QUuid, QList<CleDeChamp>> clesParPhoto;
    for (const Ecriture& ecriture : std::as_const(e.journal)) {
        if (ecriture.numero <= inscription.numero || avants.contains(ecriture.cle))
            continue;
        avants.insert(ecriture.cle, ecriture.avant);
        clesParPhoto[ecriture.cle.photo].push_back(ecriture.cle);
    }
    const std::shared_ptr<ModelContainer> conteneur = e.conteneur.lock();
    if (avants.isEmpty() || !conteneur) {
        executer();
        return;
    }
    ModelContext& contexte = conteneur->mainContext();
    // The rebase reads the photos as the batch works leave them, before the action and after it.
    FileDesLots::terminer();
    const QSet<QUuid> identifiants(clesParPhoto.keyBegin(), clesParPhoto.keyEnd());
    const QList<ChampSuivi>& table = champs();

    // Photos that cannot be read now are not rebased: the step replays as recorded.
    const auto avantLAction = photosAvecIdentifiants(identifiants, contexte);
    if (!avantLAction) {
        Enregistrement::signalerEchec(avantLAction.echec().message);
        executer();
        return;
    }
    QHash<CleDeChamp, QVariant> courantes;
    for (const auto& photo : *avantLAction) {
        Lecture lecture(photo);
        for (const CleDeChamp& cle : clesParPhoto.value(photo->identifier()))
            courantes.insert(cle, table[cle.champ].lire(lecture));
    }

    executer();
    FileDesLots::terminer();

    const auto apresLAction = photosAvecIdentifiants(identifiants, contexte);
    if (!apresLAction) {
        Enregistrement::signalerEchec(apresLAction.echec().message);
        return;
    }
    bool ecrit = false;
    for (const auto& photo : *apresLAction) {
        Lecture lecture(photo);
        for (const CleDeChamp& cle : clesParPhoto.value(photo->identifier())) {
            const auto courante = courantes.constFind(cle);
            if (courante == courantes.cend())
                continue;
            const ChampSuivi& champ = table[cle.champ];
            const QVariant cible = champ.lire(lecture);
            const auto connue = inscription.references.constFind(cle);
            const QVariant reference = connue != inscription.references.cend() ? *connue : avants.value(cle);
            const QVariant resultat = champ.rebaser(*courante, reference, cible);
            if (!champ.egal(resultat, cible)) {
                champ.poser(*photo, resultat);
                ecrit = true;
            }
            inscription.references.insert(cle, cible);
        }
    }
    if (ecrit)
        Enregistrement::save(contexte);
}

void elaguer()
{
    interne::retirerLesEtapesMortes();
    auto& e = etat();
    if (e.inscriptions.isEmpty()) {
        e.journal.clear();
        return;
    }
    qint64 plusAncienne = std::numeric_limits<qint64>::max();
    for (const auto& faible : std::as_const(e.inscriptions))
        if (const auto inscription = faible.lock())
            plusAncienne = std::min(plusAncienne, inscription->numero);
    // Entries not after the oldest live step can no longer be collected by any replay.
    const auto premiereUtile = std::find_if(
        e.journal.cbegin(), e.journal.cend(), [&](const Ecriture& ecriture) { return ecriture.numero > plusAncienne; });
    e.journal.erase(e.journal.cbegin(), premiereUtile);
}

qint64 compteur()
{
    return etat().compteur;
}

const QList<Ecriture>& journal()
{
    return etat().journal;
}

QList<std::shared_ptr<Inscription>> inscriptionsVivantes()
{
    QList<std::shared_ptr<Inscription>> vivantes;
    for (const auto& faible : std::as_const(etat().inscriptions))
        if (auto inscription = faible.lock())
            vivantes.push_back(std::move(inscription));
    return vivantes;
}

ModelContext* contexte()
{
    const auto conteneur = etat().conteneur.lock();
    return conteneur ? &conteneur->mainContext() : nullptr;
}

} // namespace Annulations
