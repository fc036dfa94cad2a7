// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/EnvoiCoordinator.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Sending/CheminsDistants.h"
#include "Sending/DepuisErreur.h"
#include "Sending/Destination.h"
#include "Sending/FabriquesDeDestination.h"
#include "Sending/FichiersDEnvoi.h"
#include "Sending/PreparationDesCopies.h"
#include "Sending/ServeursDEnvoi.h"
#include "platform/Threads/Sommeil.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <array>
#include <atomic>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Cas = ErreurDEnvoi::Cas;

namespace {

// The waits before the first, second and third retry of one file.
constexpr std::array<Horloge::Duree, 3> delaisDesReprises{2s, 4s, 8s};

bool reessayable(const ErreurDEnvoi& erreur)
{
    return erreur.cas() == Cas::reseau || erreur.cas() == Cas::tailleDifferente || erreur.cas() == Cas::injoignable;
}

// Errors after which no further file of the batch can go through.
bool arreteLeLot(const ErreurDEnvoi& erreur)
{
    switch (erreur.cas()) {
    case Cas::hoteInconnu:
    case Cas::cleIllisible:
    case Cas::protocoleIndisponible:
    case Cas::identifiantsRefuses:
    case Cas::certificatRefuse:
    case Cas::espaceInsuffisant: return true;
    default: return false;
    }
}

// Errors after which the server lets nothing be asked of it (nor took anything): a provisional
// file is not looked for. Those that stop the batch but a full server, which took bytes.
bool serveurFerme(const ErreurDEnvoi& erreur)
{
    return erreur.cas() == Cas::injoignable || (arreteLeLot(erreur) && erreur.cas() != Cas::espaceInsuffisant);
}

// The sizes of a file under its provisional and its final name (none where nothing is).
struct DeuxTailles {
    std::optional<qint64> provisoire;
    std::optional<qint64> finale;
};

// Both sizes; none when the server could not be asked.
QCoro::Task<std::optional<DeuxTailles>> mesurerLesDeux(Destination& destination, QString provisoire, QString final)
{
    DeuxTailles tailles;
    bool vu = false;
    try {
        auto mesure = destination.tailleDistante(provisoire);
        tailles.provisoire = co_await std::move(mesure);
        auto autreMesure = destination.tailleDistante(final);
        tailles.finale = co_await std::move(autreMesure);
        vu = true;
    } catch (...) {
    }
    co_return vu ? std::optional(tailles) : std::nullopt;
}

// Whether the whole file is under its final name and no longer under its provisional one: the
// rename was done.
bool renommageFait(const std::optional<DeuxTailles>& vu, qint64 taille)
{
    return vu && !vu->provisoire && vu->finale == taille;
}

// A failed send's provisional file removed, which nothing needs any more: the same failure, or,
// when it stays, one that names it.
QCoro::Task<ErreurDEnvoi> sansLaCopie(Destination& destination, ErreurDEnvoi echec, QString provisoire)
{
    try {
        auto suppression = destination.supprimer(provisoire);
        co_await std::move(suppression);
        co_return echec;
    } catch (...) {
    }
    co_return echec.avecCopieRestante(provisoire);
}

// After a send that failed before its file had the name `final`: an older file of that name that
// an earlier replace, cut off, left aside gets its name back (nothing else will take it).
QCoro::Task<> remettreLAncien(Destination& destination, QString final)
{
    const QString misDeCote = cheminMisDeCote(final);
    try {
        auto mesure = destination.tailleDistante(final);
        if (co_await std::move(mesure))
            co_return;
        auto ancien = destination.tailleDistante(misDeCote);
        if (!co_await std::move(ancien))
            co_return;
        auto retour = destination.renommer(misDeCote, final);
        co_await std::move(retour);
    } catch (...) {
    }
}

ElementDEnvoi::Etat etatPour(const ErreurDEnvoi& erreur)
{
    return erreur.cas() == Cas::annule ? ElementDEnvoi::Etat::annule() : ElementDEnvoi::Etat::echec(erreur.message());
}

} // namespace

std::optional<qsizetype> EnvoiCoordinator::prendreSuivant()
{
    if (drapeau->leve() || prochainIndex >= elements_.size())
        return std::nullopt;
    const qsizetype index = prochainIndex++;
    changerElement(index, [](ElementDEnvoi& e) { e.etat = ElementDEnvoi::Etat::preparation(); });
    return index;
}

QCoro::Task<bool> EnvoiCoordinator::travailleur(std::shared_ptr<const Lancement> lancement, std::stop_token jeton)
{
    const std::shared_ptr<DrapeauDAnnulation> drapeauDuLot = drapeau;
    std::unique_ptr<Destination> destination;
    while (const std::optional<qsizetype> index = prendreSuivant()) {
        const QUuid id = elements_.at(*index).id;
        const QString dossier = QDir(lancement->dossier).filePath(id.toString(QUuid::WithoutBraces).toUpper());
        const std::shared_ptr<Photo> photo = photos.value(id);
        if (!photo || photo->modelContext() == nullptr) {
            marquer(*index, ElementDEnvoi::Etat::echec(traduire(u"photo retirée de la bibliothèque"_s)));
            supprimerSansErreur(dossier);
            continue;
        }
        if (const auto premier = homonymes.constFind(*index); premier != homonymes.cend()) {
            marquer(*index,
                ElementDEnvoi::Etat::echec(
                    formaterTraduit(u"un fichier de cette photo porte le même nom qu'un fichier de « %@ », envoyé dans "
                                    u"le même dossier"_s,
                        {*premier})));
            continue;
        }

        auto preparation = preparerLesCopies(photo, dossier, *lancement->reglages, lancement->jeu);
        const Resultat<QStringList, EchecDePreparation> copies = co_await std::move(preparation);
        if (drapeauDuLot->leve()) {
            marquer(*index, ElementDEnvoi::Etat::annule());
            supprimerSansErreur(dossier);
            continue;
        }
        if (!copies) {
            marquer(*index, ElementDEnvoi::Etat::echec(copies.echec().texte));
            supprimerSansErreur(dossier);
            continue;
        }

        qint64 taille = 0;
        for (const QString& copie : *copies)
            taille += tailleDuFichierLocal(copie);
        setOctetsTotaux(octetsTotaux_ + taille - elements_.at(*index).taille);
        changerElement(*index, [taille](ElementDEnvoi& e) { e.taille = taille; });

        if (!destination) {
            auto ouverture = ouvrir(*lancement, destination);
            if (const std::optional<ErreurDEnvoi> erreur = co_await std::move(ouverture)) {
                marquer(*index, etatPour(*erreur));
                if (erreur->cas() != Cas::annule)
                    arreterSurErreur(erreur->message());
                supprimerSansErreur(dossier);
                break;
            }
        }

        marquer(*index, ElementDEnvoi::Etat::enCours());
        std::shared_ptr<CompteurDOctets> compteur = compteurs.value(id);
        if (!compteur)
            compteur = std::make_shared<CompteurDOctets>();
        std::optional<ErreurDEnvoi> echec;
        qint64 base = 0;
        for (const QString& copie : *copies) {
            auto envoi = envoyerLaCopie(*destination, *lancement, *index, copie, base, compteur, jeton);
            echec = co_await std::move(envoi);
            if (echec)
                break;
            base += tailleDuFichierLocal(copie);
        }
        supprimerSansErreur(dossier);
        if (!echec) {
            marquer(*index, ElementDEnvoi::Etat::envoye());
            continue;
        }
        marquer(*index, etatPour(*echec));
        if (arreteLeLot(*echec)) {
            arreterSurErreur(echec->message());
            break;
        }
    }
    if (destination) {
        std::erase(destinationsOuvertes, destination.get());
        auto fermeture = destination->deconnecter();
        co_await std::move(fermeture);
    }
    co_return true;
}

QCoro::Task<std::optional<ErreurDEnvoi>> EnvoiCoordinator::ouvrir(
    const Lancement& lancement, std::unique_ptr<Destination>& destination)
{
    std::exception_ptr erreur;
    try {
        destination = registre.fabriquer(lancement.serveur, lancement.secrets);
        destinationsOuvertes.push_back(destination.get());
        auto connexion = destination->connecter();
        co_await std::move(connexion);
        if (const auto* observateur = dynamic_cast<const ObservateurDeLHote*>(destination.get())) {
            if (const std::optional<QString> empreinte = observateur->empreinte())
                serveurs.memoriserEmpreinte(*empreinte, lancement.serveur.id);
        }
        auto dossier = destination->creerDossier(lancement.serveur.cheminDistant);
        co_await std::move(dossier);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!erreur)
        co_return std::nullopt;
    // The destination is closed whatever step failed: closing after a failed connection is
    // harmless, and a connection whose folder could not be made must not stay open.
    if (destination) {
        std::erase(destinationsOuvertes, destination.get());
        auto fermeture = destination->deconnecter();
        co_await std::move(fermeture);
        destination.reset();
    }
    co_return depuisErreur(erreur);
}

QCoro::Task<std::optional<ErreurDEnvoi>> EnvoiCoordinator::envoyerLaCopie(Destination& destination,
    const Lancement& lancement, qsizetype index, QString copie, qint64 base, std::shared_ptr<CompteurDOctets> compteur,
    std::stop_token jeton)
{
    const std::shared_ptr<DrapeauDAnnulation> drapeauDuLot = drapeau;
    const qint64 taille = tailleDuFichierLocal(copie);
    const QString nom = QFileInfo(copie).fileName();
    const QString final = cheminJoint(lancement.serveur.cheminDistant, nom);
    // Bytes go under a hidden provisional name in the same folder, renamed once whole: a stopped,
    // failed or quit upload never leaves a cut photo under its name, where a server that ingests
    // what appears there would take it.
    const bool provisoire = !destination.envoiEntier();
    const QString distant = provisoire ? cheminJoint(lancement.serveur.cheminDistant, nomProvisoire(nom)) : final;
    // The user knows the photo by its name: a failure about the provisional file names the photo,
    // but for a folder found under the provisional name, which the user must find there.
    const auto nommer = [&](const ErreurDEnvoi& erreur) {
        if (provisoire && erreur == ErreurDEnvoi::nomPrisParUnDossier(distant))
            return ErreurDEnvoi::nomProvisoirePrisParUnDossier(final, distant);
        return provisoire ? erreur.remplacer(distant, final).remplacer(nomProvisoire(nom), nom) : erreur;
    };
    const bool reprenable
        = lancement.serveur.protocole == ProtocoleDEnvoi::sftp || lancement.serveur.protocole == ProtocoleDEnvoi::ftp;
    // Whether this batch has written into the remote file: only then is a shorter remote file
    // the start of ours. A file of that name left there earlier is written again from the start.
    const auto commence = std::make_shared<std::atomic<bool>>(false);
    // Whether the provisional file is whole: then only its rename is left to do, and to retry.
    bool arrive = false;
    // Whether the last upload went through to its end: a retry then looks at what arrived before
    // sending the file again (the check of its size may be all that failed).
    bool envoye = false;
    qint64 decalage = 0;
    for (std::size_t tentative = 0;; ++tentative) {
        if (drapeauDuLot->leve())
            co_return ErreurDEnvoi::annule();
        std::optional<ErreurDEnvoi> echec;
        std::exception_ptr erreur;
        try {
            if (!arrive) {
                std::function<void(qint64)> progression = [compteur, commence, debut = base + decalage](qint64 octets) {
                    if (octets > 0)
                        commence->store(true);
                    compteur->definir(debut + octets);
                };
                if (!envoye) {
                    auto envoi = destination.envoyer(copie, distant, decalage, std::move(progression));
                    co_await std::move(envoi);
                    envoye = true;
                }
                auto mesure = destination.tailleDistante(distant);
                const std::optional<qint64> distante = co_await std::move(mesure);
                if (distante != taille) {
                    echec = ErreurDEnvoi::tailleDifferente(taille, distante.value_or(0));
                    envoye = false;
                }
                arrive = !echec;
            }
            if (arrive) {
                if (provisoire) {
                    auto renommage = destination.renommer(distant, final);
                    co_await std::move(renommage);
                }
                compteur->definir(base + taille);
                co_return std::nullopt;
            }
        } catch (...) {
            erreur = std::current_exception();
        }
        if (erreur)
            echec = depuisErreur(erreur);

        if (!reessayable(*echec) || tentative >= delaisDesReprises.size() || drapeauDuLot->leve()) {
            // Nothing of this batch was written under the provisional name, the server lets nothing
            // be asked of it, or a folder has that name: nothing to remove.
            if (!provisoire || echec->cas() == Cas::annule || serveurFerme(*echec)
                || nommer(*echec) == ErreurDEnvoi::nomProvisoirePrisParUnDossier(final, distant))
                co_return nommer(*echec);
            // What this batch wrote under the provisional name goes, and an older file that an
            // earlier replace left aside is put back.
            if (!arrive) {
                ErreurDEnvoi fin = nommer(*echec);
                if (commence->load()) {
                    auto retrait = sansLaCopie(destination, fin, distant);
                    fin = co_await std::move(retrait);
                }
                auto retour = remettreLAncien(destination, final);
                co_await std::move(retour);
                co_return fin;
            }
            auto conclusion = apresLeRenommage(destination, nommer(*echec), distant, final, taille);
            const std::optional<ErreurDEnvoi> reste = co_await std::move(conclusion);
            if (!reste)
                compteur->definir(base + taille);
            co_return reste;
        }
        changerElement(index, [](ElementDEnvoi& e) { ++e.essais; });
        try {
            co_await dormir(delaisDesReprises.at(tentative), jeton, horloge);
        } catch (const TacheAnnulee&) {
            co_return ErreurDEnvoi::annule();
        }
        if (arrive) {
            // Only the rename failed: the whole file is not sent again while it is still there (or
            // while it cannot be looked at: the rename will tell). A rename whose answer was lost
            // may have been done.
            auto mesure = mesurerLesDeux(destination, distant, final);
            const std::optional<DeuxTailles> vu = co_await std::move(mesure);
            if (renommageFait(vu, taille)) {
                compteur->definir(base + taille);
                co_return std::nullopt;
            }
            arrive = !vu || vu->provisoire == taille;
            if (arrive)
                continue;
            envoye = false;
        }
        if (envoye)
            continue;
        decalage = 0;
        if (reprenable && echec->cas() == Cas::reseau && commence->load()) {
            try {
                auto mesure = destination.tailleDistante(distant);
                const std::optional<qint64> arrivee = co_await std::move(mesure);
                if (arrivee && *arrivee > 0 && *arrivee < taille)
                    decalage = destination.repriseSure(*arrivee);
                // The whole file arrived and only the server's answer was lost: it is checked, not
                // sent again.
                envoye = arrivee == taille;
            } catch (...) {
                decalage = 0;
            }
            if (envoye)
                continue;
        }
        compteur->definir(base + decalage);
    }
}

QCoro::Task<std::optional<ErreurDEnvoi>> EnvoiCoordinator::apresLeRenommage(
    Destination& destination, ErreurDEnvoi echec, QString provisoire, QString final, qint64 taille)
{
    // A folder of the photo's name stays as it is, and the copy is not needed.
    if (echec != ErreurDEnvoi::nomPrisParUnDossier(final)) {
        auto mesure = mesurerLesDeux(destination, provisoire, final);
        const std::optional<DeuxTailles> vu = co_await std::move(mesure);
        // A rename whose answer was lost may have been done, as after the earlier tries.
        if (renommageFait(vu, taille))
            co_return std::nullopt;
        // The older file of that name is gone (a server that cannot replace it in one step): the
        // photo is only under its provisional name, which is where the user will find it. Not so
        // when the server did not refuse the name: a reply the program refused, a rename the server
        // claimed and did not do.
        const bool refusDuNom = echec != reponseIllisible() && echec != ErreurDEnvoi::renommageSansEffet(final);
        if (refusDuNom && (!vu || !vu->finale)) {
            const bool seulementSousLeProvisoire = vu && vu->provisoire == taille;
            if (seulementSousLeProvisoire)
                co_return ErreurDEnvoi::sousUnNomProvisoire(final, provisoire);
            // A server that cannot be looked at still holds the whole copy.
            co_return vu ? echec : echec.avecCopieRestante(provisoire);
        }
    }
    auto retrait = sansLaCopie(destination, std::move(echec), provisoire);
    co_return co_await std::move(retrait);
}

void EnvoiCoordinator::marquer(qsizetype index, const ElementDEnvoi::Etat& etat)
{
    changerElement(index, [&etat](ElementDEnvoi& e) { e.etat = etat; });
    const ElementDEnvoi& element = elements_.at(index);
    switch (etat.cas()) {
    case ElementDEnvoi::Etat::Cas::annule: setAnnules(annules_ + 1); break;
    case ElementDEnvoi::Etat::Cas::echec: setEchecs(echecs_ + 1); break;
    case ElementDEnvoi::Etat::Cas::envoye: {
        setTermines(termines_ + 1);
        if (const std::shared_ptr<CompteurDOctets> compteur = compteurs.value(element.id))
            compteur->definir(element.taille);
        const std::shared_ptr<Photo> photo = photos.value(element.id);
        if (!photo || photo->modelContext() == nullptr)
            break;
        const QString statut = photo->statusRaw();
        if (statut == u"pret"_s || statut == u"exportPartiel"_s || statut == u"exporte"_s)
            photo->setStatusRaw(u"exporte"_s);
        photo->setLastExportedAt(QDateTime::currentDateTimeUtc());
        if (++modificationsEnAttente >= 100)
            enregistrerSiBesoin(true);
        break;
    }
    case ElementDEnvoi::Etat::Cas::enAttente:
    case ElementDEnvoi::Etat::Cas::preparation:
    case ElementDEnvoi::Etat::Cas::enCours: break;
    }
}

void EnvoiCoordinator::arreterSurErreur(const QString& message)
{
    if (fatalMessage_)
        return;
    setFatalMessage(message);
    drapeau->lever();
}
