// SPDX-License-Identifier: GPL-3.0-or-later
// The FTP destination: its operations, each one transfer on a thread of its own.
#include "Sending/Protocols/FTP.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/CheminsDistants.h"
#include "Sending/DrapeauDAnnulation.h"
#include "Sending/TexteDuServeur.h"
#include "platform/Network/PoigneeFTP.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QPromise>
#include <QThread>

#include <curl/curl.h>

#include <sys/stat.h>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

FTP::FTP(ServeurDEnvoi serveur, SecretsDuServeur secrets, DelaisFTP delais)
    : serveur(std::move(serveur)), secrets(std::move(secrets)), delais(delais), poignee(std::make_shared<PoigneeFTP>())
{
}

FTP::~FTP() = default;

void FTP::enregistrer(RegistreDeDestinations& registre)
{
    registre.enregistrer(ProtocoleDEnvoi::ftp, [](const ServeurDEnvoi& serveur, const SecretsDuServeur& secrets) {
        return std::make_unique<FTP>(serveur, secrets);
    });
}

void FTP::annuler()
{
    operations.annuler();
}

RequeteFTP FTP::requete(QByteArray adresse, RequeteFTP::Operation operation) const
{
    RequeteFTP requete;
    requete.adresse = std::move(adresse);
    requete.utilisateur = serveur.utilisateur;
    requete.motDePasse = secrets.motDePasse;
    requete.passif = serveur.modePassif;
    requete.tls = serveur.tls;
    requete.operation = operation;
    requete.delaiDeConnexion = delais.connexion;
    requete.delaiDInactivite = delais.inactivite;
    requete.vitesseMinimale = delais.vitesseMinimale;
    requete.delaiDesReponses = delais.reponses;
    return requete;
}

// GCC 12 destroys twice a temporary with a destructor that is passed to a coroutine inside a
// co_await expression: the requests are named locals, moved in.
QCoro::Task<ResultatFTP> FTP::executer(RequeteFTP requete)
{
    auto drapeauDeLOperation = std::make_shared<DrapeauDAnnulation>();
    const auto suivi = operations.suivre([drapeauDeLOperation] { drapeauDeLOperation->lever(); });
    QPromise<ResultatFTP> promesse;
    QFuture<ResultatFTP> fin = promesse.future();
    promesse.start();
    // A thread of its own: the library blocks it for as long as the server takes.
    std::unique_ptr<QThread> fil(QThread::create([poignee = poignee, drapeauDeLOperation, requete = std::move(requete),
                                                     promesse = std::move(promesse)]() mutable {
        promesse.addResult(poignee->executer(std::move(requete), drapeauDeLOperation->jeton()));
        promesse.finish();
    }));
    fil->setObjectName(u"pictavo.ftp"_s);
    fil->setStackSize(pileDuFil);
    fil->start();
    ResultatFTP resultat = co_await fin;
    fil->wait(); // the thread is past its last step
    co_return resultat;
}

QCoro::Task<> FTP::connecter()
{
    RequeteFTP sonde = requete(urlDeBase(serveur), RequeteFTP::Operation::sonder);
    const ResultatFTP resultat = co_await executer(std::move(sonde));
    if (resultat.code != CURLE_OK)
        throw erreur(resultat, u"/"_s);
}

QCoro::Task<> FTP::deconnecter()
{
    poignee->liberer();
    co_return;
}

QCoro::Task<> FTP::creerDossier(QString chemin)
{
    verifierLeChemin(chemin);
    const QStringList niveaux = cheminsSuccessifs(chemin);
    if (niveaux.isEmpty())
        co_return;
    RequeteFTP mkd = requete(urlDeBase(serveur), RequeteFTP::Operation::sonder);
    for (const QString& niveau : niveaux)
        mkd.commandes.append("*MKD " + niveau.toUtf8());
    const ResultatFTP resultat = co_await executer(std::move(mkd));
    if (resultat.code != CURLE_OK)
        throw erreur(resultat, chemin);
}

QCoro::Task<std::optional<qint64>> FTP::tailleDistante(QString chemin)
{
    verifierLeChemin(chemin);
    RequeteFTP size = requete(urlDuChemin(serveur, chemin, false), RequeteFTP::Operation::sonder);
    const ResultatFTP resultat = co_await executer(std::move(size));
    switch (resultat.code) {
    case CURLE_OK: co_return resultat.longueur >= 0 ? std::optional(resultat.longueur) : std::nullopt;
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_REMOTE_FILE_NOT_FOUND: co_return std::nullopt;
    default: throw erreur(resultat, chemin);
    }
}

QCoro::Task<> FTP::envoyer(
    QString fichierLocal, QString cheminDistant, qint64 decalage, std::function<void(qint64)> progression)
{
    verifierLeChemin(cheminDistant);
    FichierC fichier(std::fopen(QFile::encodeName(fichierLocal).constData(), "rb"));
    struct stat etat {};
    if (!fichier || fstat(fileno(fichier.get()), &etat) != 0 || !S_ISREG(etat.st_mode))
        throw ErreurDEnvoi::autre(traduire(u"Fichier introuvable."_s));
    const qint64 depuis = std::max<qint64>(decalage, 0);
    if (depuis > 0 && fseeko(fichier.get(), off_t(depuis), SEEK_SET) != 0)
        throw ErreurDEnvoi::autre(traduire(u"Fichier introuvable."_s));

    RequeteFTP stor = requete(urlDuChemin(serveur, cheminDistant, false), RequeteFTP::Operation::envoyer);
    stor.fichier = std::move(fichier);
    stor.depuis = depuis;
    stor.taille = std::max<qint64>(qint64(etat.st_size) - depuis, 0);
    // A resumed upload adds to the partial remote file instead of replacing it.
    stor.ajouter = depuis > 0;
    stor.progression = std::move(progression);
    const ResultatFTP resultat = co_await executer(std::move(stor));
    if (resultat.code != CURLE_OK)
        throw erreur(resultat, cheminDistant);
}

namespace {

QList<QByteArray> commandesDeRenommage(const QString& chemin, const QString& nouveauChemin)
{
    return {"RNFR " + chemin.toUtf8(), "RNTO " + nouveauChemin.toUtf8()};
}

// Removes the file, if the server lets it; a refusal does not end the transfer.
QByteArray suppressionPermise(const QString& chemin)
{
    return "*DELE " + chemin.toUtf8();
}

} // namespace

QCoro::Task<ResultatFTP> FTP::commander(QList<QByteArray> commandes)
{
    RequeteFTP sansTransfert = requete(urlDeBase(serveur), RequeteFTP::Operation::sonder);
    sansTransfert.commandes = std::move(commandes);
    co_return co_await executer(std::move(sansTransfert));
}

ErreurDEnvoi FTP::erreurDuRemplacement(const ResultatFTP& resultat, const QString& chemin, const QString& nouveauChemin)
{
    const ErreurDEnvoi echec = erreur(resultat, chemin);
    if (echec.cas() != ErreurDEnvoi::Cas::accesRefuse)
        return echec;
    return ErreurDEnvoi::remplacementRefuse(nouveauChemin, texteDuServeur(QString::fromUtf8(resultat.texte)));
}

QCoro::Task<> FTP::renommer(QString chemin, QString nouveauChemin)
{
    verifierLeChemin(chemin);
    verifierLeChemin(nouveauChemin);
    // RNTO replaces a file of the new name in one step where the server allows it. An older file
    // that an earlier replace, cut off, left aside goes once the new one has the name.
    const QString misDeCote = cheminMisDeCote(nouveauChemin);
    QList<QByteArray> rnto = commandesDeRenommage(chemin, nouveauChemin) << suppressionPermise(misDeCote);
    ResultatFTP resultat = co_await commander(std::move(rnto));
    if (resultat.code == CURLE_OK)
        co_return;
    if (resultat.code == CURLE_ABORTED_BY_CALLBACK)
        throw erreur(resultat, chemin);
    // Refused. A folder of that name is never replaced.
    if (co_await estUnDossier(nouveauChemin))
        throw ErreurDEnvoi::nomPrisParUnDossier(nouveauChemin);
    const std::optional<qint64> ancien = co_await tailleDistante(nouveauChemin);
    if (!ancien) {
        // The name is free. An older file that an earlier replace, cut off, left aside gets its
        // name back: the new one may not have it.
        if (co_await tailleDistante(misDeCote)) {
            QList<QByteArray> retour = commandesDeRenommage(misDeCote, nouveauChemin);
            const ResultatFTP rendu = co_await commander(std::move(retour));
            if (rendu.code == CURLE_OK)
                throw erreurDuRemplacement(resultat, chemin, nouveauChemin);
        }
        throw erreur(resultat, chemin);
    }
    // The reply does not tell a server that cannot replace a file in one step from one that will
    // not. The older file is never removed before the new one has the name: it is set aside and the
    // new one takes the name in the same transfer, the older one removed last. Something left
    // aside by an earlier replace that was cut off is an older version still: it goes first, for
    // the servers that do not replace it either.
    const QList<QByteArray> place = commandesDeRenommage(chemin, nouveauChemin) << suppressionPermise(misDeCote);
    QList<QByteArray> echange = commandesDeRenommage(nouveauChemin, misDeCote) + place;
    echange.prepend(suppressionPermise(misDeCote));
    resultat = co_await commander(std::move(echange));
    if (resultat.code == CURLE_OK)
        co_return;
    // Refused before the older file moved, or cut after the new one took its place: a file has
    // the name. When the new one is no longer under its provisional name, it is that file, and
    // only the removal of the older one was left.
    if (co_await tailleDistante(nouveauChemin)) {
        if (!co_await tailleDistante(chemin)) {
            QList<QByteArray> suppression{suppressionPermise(misDeCote)};
            co_await commander(std::move(suppression));
            co_return;
        }
        throw erreurDuRemplacement(resultat, chemin, nouveauChemin);
    }
    // The older file is aside and the name free: the new one may still take it. Each rename is
    // asked for this many times.
    constexpr int essaisDuRenommageSeul = 3;
    for (int essai = 1; essai < essaisDuRenommageSeul && resultat.code != CURLE_ABORTED_BY_CALLBACK; ++essai) {
        QList<QByteArray> encore = place;
        resultat = co_await commander(std::move(encore));
        if (resultat.code == CURLE_OK)
            co_return;
    }
    // It may not: the older file gets its name back, even after a stop.
    for (int essai = 0; essai < essaisDuRenommageSeul; ++essai) {
        QList<QByteArray> retour = commandesDeRenommage(misDeCote, nouveauChemin);
        const ResultatFTP rendu = co_await commander(std::move(retour));
        if (rendu.code == CURLE_OK)
            throw erreurDuRemplacement(resultat, chemin, nouveauChemin);
    }
    // Nothing is removed: the name stays free, the new file whole under its provisional name and
    // the older one under the hidden name beside it.
    throw erreur(resultat, chemin);
}

QCoro::Task<bool> FTP::estUnDossier(QString chemin)
{
    // Listing "chemin/" enters it first: only a folder lets it.
    RequeteFTP nlst = requete(urlDuChemin(serveur, chemin, true), RequeteFTP::Operation::lister);
    const ResultatFTP resultat = co_await executer(std::move(nlst));
    co_return resultat.code == CURLE_OK;
}

QCoro::Task<QStringList> FTP::lister(QString chemin)
{
    verifierLeChemin(chemin);
    RequeteFTP nlst = requete(urlDuChemin(serveur, chemin, true), RequeteFTP::Operation::lister);
    const ResultatFTP resultat = co_await executer(std::move(nlst));
    if (resultat.code != CURLE_OK)
        throw erreur(resultat, chemin);
    co_return nomsDuListage(resultat.sortie);
}

QCoro::Task<> FTP::supprimer(QString chemin)
{
    verifierLeChemin(chemin);
    RequeteFTP dele = requete(urlDeBase(serveur), RequeteFTP::Operation::sonder);
    // Refused both when the file is absent and when it may not be removed: its size tells which.
    dele.commandes.append("*DELE " + chemin.toUtf8());
    const ResultatFTP resultat = co_await executer(std::move(dele));
    if (resultat.code != CURLE_OK)
        throw erreur(resultat, chemin);
    const std::optional<qint64> restant = co_await tailleDistante(chemin);
    if (restant.has_value())
        throw ErreurDEnvoi::accesRefuse(chemin);
}
