// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/TestDeConnexion.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/CheminsDistants.h"
#include "Sending/DepuisErreur.h"
#include "Sending/Destination.h"
#include "Sending/FichiersDEnvoi.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <exception>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace TestDeConnexion {

namespace {

// Tries out a server and reports in a Bilan the steps reached, the host fingerprint and the error
// text, if any. lancer() has the registry build the destination, then either only reads the
// fingerprint, when the destination exposes one and none is pinned, or hands over to derouler(),
// which connects, lists the folder, then writes, measures and deletes a probe file. Failures in
// these steps travel as exceptions up to lancer(), which turns them into text here, then
// disconnects and removes the local probe.
QString texteDe(const std::exception_ptr& erreur)
{
    return depuisErreur(erreur).message();
}

// Writes the probe; its failure as an ErreurSysteme of Qt's file layer.
void ecrireLeTemoin(const QString& chemin, const QByteArray& contenu)
{
    // The three steps run in order and stop at the first failure; a short write counts as one.
    // QSaveFile puts the file under its final name only at commit().
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) != contenu.size() || !fichier.commit())
        throw ErreurSysteme::depuisFichierQt(int(fichier.error()), fichier.errorString());
}

// The steps from the connection on; `bilan` keeps what was reached.
QCoro::Task<void> derouler(Destination& destination, const ServeurDEnvoi& serveur, const QString& local, Bilan& bilan)
{
    auto connexion = destination.connecter();
    co_await std::move(connexion);
    bilan.etapes.append(traduire(u"Connexion établie."_s));
    if (const auto* observateur = dynamic_cast<const ObservateurDeLHote*>(&destination))
        bilan.empreinte = observateur->empreinte();

    // A step is noted only once its await has returned: if the listing fails, the report holds the
    // connection step alone, beside the error.
    auto listage = destination.lister(serveur.cheminDistant);
    const QStringList noms = co_await std::move(listage);
    bilan.etapes.append(formaterSelonLeNombre(
        noms.size(), u"Dossier distant lu : %d élément."_s, u"Dossier distant lu : %d éléments."_s));

    // Kept as UTF-8 bytes because its size is compared with the remote one: the dash takes three
    // bytes, so 50 characters make 52 bytes.
    const QByteArray contenu
        = (u"Pictavo — test de connexion, "_s + QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + u"\n"_s)
              .toUtf8();
    ecrireLeTemoin(local, contenu);
    const QString distant = cheminJoint(serveur.cheminDistant, QFileInfo(local).fileName());
    std::exception_ptr echecDEcriture;
    try {
        std::function<void(qint64)> sansSuivi = [](qint64) {};
        auto envoi = destination.envoyer(local, distant, 0, std::move(sansSuivi));
        co_await std::move(envoi);
    } catch (...) {
        echecDEcriture = std::current_exception();
    }
    if (echecDEcriture) {
        const ErreurDEnvoi erreur = depuisErreur(echecDEcriture);
        // The same folder has just been listed: the account may read it but not write there.
        if (erreur.cas() == ErreurDEnvoi::Cas::dossierIntrouvable || erreur.cas() == ErreurDEnvoi::Cas::accesRefuse)
            throw ErreurDEnvoi::autre(traduire(
                u"Le dossier se lit, mais le serveur refuse d'y écrire : ce compte n'a que le droit de lecture."_s));
        throw erreur;
    }
    auto mesure = destination.tailleDistante(distant);
    const std::optional<qint64> taille = co_await std::move(mesure);
    // An absent size differs from any number, so a file the server does not find fails here too
    // and is reported as 0 bytes.
    if (taille != contenu.size())
        throw ErreurDEnvoi::tailleDifferente(contenu.size(), taille.value_or(0));
    auto suppression = destination.supprimer(distant);
    co_await std::move(suppression);
    bilan.etapes.append(traduire(u"Un fichier témoin a été écrit, vérifié, puis supprimé."_s));
}

} // namespace

// `serveur` and `secrets` are taken by value so that they live in the coroutine's frame across
// suspensions. `registre` is a reference, used only before the first co_await.
QCoro::Task<Bilan> lancer(ServeurDEnvoi serveur, SecretsDuServeur secrets, const RegistreDeDestinations& registre)
{
    Bilan bilan;
    std::unique_ptr<Destination> destination;
    try {
        // If this fails there is nothing to disconnect and no probe to remove, hence the immediate
        // return.
        destination = registre.fabriquer(serveur, secrets);
    } catch (...) {
        bilan.erreur = texteDe(std::current_exception());
        co_return bilan;
    }
    // The first eight hexadecimal digits of a fresh UUID, as in "pictavo-test-1A2B3C4D.txt", keep
    // concurrent tests apart. derouler() reuses the name on the server.
    const QString local = QDir(QDir::tempPath())
                              .filePath(u"pictavo-test-"_s
                                  + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper() + u".txt"_s);

    // The failure is held until after the handler, since co_await is not allowed inside a catch
    // block and the disconnection below must be awaited.
    std::exception_ptr echec;
    try {
        auto* observateur = dynamic_cast<ObservateurDeLHote*>(destination.get());
        if (observateur != nullptr && serveur.empreinteDeLHote.isEmpty()) {
            // A first contact: no credential goes to a host the user has not recognised.
            auto releve = observateur->releverLEmpreinte();
            bilan.empreinte = co_await std::move(releve);
            // Tells the caller that the test stopped at the fingerprint: no steps are listed, and
            // the full run needs a record with the fingerprint filled in.
            bilan.empreinteAAccepter = true;
        } else {
            auto deroulement = derouler(*destination, serveur, local, bilan);
            co_await std::move(deroulement);
        }
    } catch (...) {
        echec = std::current_exception();
    }
    if (echec)
        bilan.erreur = texteDe(echec);
    // Reached after a success, a captured failure or a first contact alike, so also when no probe
    // was written.
    auto fermeture = destination->deconnecter();
    co_await std::move(fermeture);
    supprimerSansErreur(local);
    co_return bilan;
}

} // namespace TestDeConnexion
