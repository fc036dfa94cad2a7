// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/S3.h"

#include "Sending/CheminsDistants.h"
#include "Sending/Protocols/ReponseS3.h"
#include "Sending/Protocols/SignatureS3.h"
#include "Sending/Protocols/TransfertHTTP.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Serves a bucket as a destination through signed HTTP requests. An operation describes its
// request as an Envoi; executer has requetePour build and sign it, sends it, and repeats it once
// when the reply names another region. That region is kept for later requests, under the same lock
// as the list of multipart uploads. Transfers are given `operations`, through which annuler
// interrupts them.
bool reussi(const ResultatDeTransfert& reponse)
{
    return reponse.statut >= 200 && reponse.statut <= 299;
}
} // namespace

// Members are initialised in the order of their declaration: serveur must stay declared before
// adresse and region_, which are built from it.
S3::S3(ServeurDEnvoi serveur_, SecretsDuServeur secrets_)
    : serveur(std::move(serveur_)), secrets(std::move(secrets_)), adresse(serveur), region_(serveur.regionEffective())
{
}

S3::~S3() = default;

void S3::enregistrer(RegistreDeDestinations& registre)
{
    registre.enregistrer(ProtocoleDEnvoi::s3, [](const ServeurDEnvoi& serveur, const SecretsDuServeur& secrets) {
        return std::make_unique<S3>(serveur, secrets);
    });
}

QString S3::region() const
{
    const std::scoped_lock garde(verrou);
    return region_;
}

RequeteURL S3::requetePour(const Envoi& envoi) const
{
    RequeteURL requete;
    requete.methode = envoi.methode;
    requete.adresse = adresse.urlPour(envoi.cle, envoi.parametres);
    requete.corps = envoi.corps;
    requete.fichierACorps = envoi.fichier;
    requete.progression = envoi.progression;
    // The head of an object or a bucket is a small reply, bounded as one.
    requete.limites = envoi.methode == "HEAD" ? DelaisHTTP{}.pourUnePetiteReponse() : limitesHTTPDEnvoi();
    const SignataireS3 signataire{serveur.utilisateur, secrets.motDePasse, region()};
    // Signed last, because the signature covers what was set above. It also holds the time and the
    // region, so each attempt needs a request built anew.
    signataire.signer(requete, envoi.empreinte, QDateTime::currentDateTimeUtc());
    return requete;
}

// Makes three transfers at most: a HEAD answered 301 without a region, the GET that finds the
// region, and the HEAD again. The Envoi is kept whole throughout, since each pass builds its
// request from it.
QCoro::Task<ResultatDeTransfert> S3::executer(Envoi envoi)
{
    bool corrige = false;
    for (;;) {
        RequeteURL requete = requetePour(envoi);
        ResultatDeTransfert reponse = co_await transfererHTTP(std::move(requete), operations);
        // The second reply stands whatever it says, which ends the loop even if the server names
        // yet another region.
        if (corrige)
            co_return reponse;
        std::optional<QString> nommee = regionDeLaReponse(reponse);
        if (!nommee && envoi.methode == "HEAD" && (reponse.statut == 400 || reponse.statut == 301)) {
            // A HEAD reply has no body to name the region in: a GET of the same URL may.
            Envoi sonde = envoi;
            sonde.methode = "GET";
            // The probe is not the caller's transfer and must not report progress for it.
            sonde.progression = nullptr;
            RequeteURL requeteSonde = requetePour(sonde);
            try {
                const ResultatDeTransfert reponseSonde = co_await transfererHTTP(std::move(requeteSonde), operations);
                nommee = regionDeLaReponse(reponseSonde);
            } catch (const ErreurDEnvoi&) {
                // The probe never fails the request; the HEAD reply stands.
            }
        }
        // With no region named, or the one already used, a repeat would be signed for the same
        // region, so the reply goes back as it is.
        if (!nommee || *nommee == region())
            co_return reponse;
        {
            // The lock ends with this block: region() takes it again in the next pass, and it must
            // not be held across a co_await.
            const std::scoped_lock garde(verrou);
            region_ = *nommee;
        }
        corrige = true;
    }
}

ErreurDEnvoi S3::erreurPour(const ResultatDeTransfert& reponse, const QString& chemin) const
{
    return erreurPourS3(reponse.statut, reponse.corps, chemin, adresse.bucket());
}

QCoro::Task<> S3::connecter()
{
    // The empty key addresses the bucket itself, so this one request tests the address, the
    // credentials and the region.
    Envoi envoi{"HEAD", {}, {}, {}, empreinteDuCorpsVide(), {}, {}};
    const ResultatDeTransfert reponse = co_await executer(std::move(envoi));
    if (!reussi(reponse))
        throw erreurPour(reponse, adresse.bucket());
}

QCoro::Task<> S3::deconnecter()
{
    // Unfinished multipart uploads keep their parts stored on the server until aborted.
    QHash<QString, EnvoiMultipart> ouverts;
    {
        const std::scoped_lock garde(verrou);
        // Taken out in one step, so that the lock is free during the requests below and a second
        // call does not find the same uploads again.
        ouverts.swap(multiparts);
    }
    for (auto it = ouverts.cbegin(); it != ouverts.cend(); ++it) {
        QString chemin = it.key();
        QString id = it->id;
        co_await abandonner(std::move(chemin), std::move(id));
    }
}

QCoro::Task<> S3::creerDossier(QString)
{
    // S3 has no folders: a key with "/" in it is enough.
    co_return;
}

QCoro::Task<std::optional<qint64>> S3::tailleDistante(QString chemin)
{
    const QString cle = AdresseS3::cleDeLObjet(chemin);
    // An empty key would address the bucket itself, which is no file.
    if (cle.isEmpty())
        co_return std::nullopt;
    Envoi envoi{"HEAD", cle, {}, {}, empreinteDuCorpsVide(), {}, {}};
    const ResultatDeTransfert reponse = co_await executer(std::move(envoi));
    // A missing object is an answer, not a failure. A HEAD reply has no body to tell a missing
    // bucket apart, so that gives none too.
    if (reponse.statut == 404)
        co_return std::nullopt;
    if (!reussi(reponse))
        throw erreurPour(reponse, chemin);
    const std::optional<QByteArray> longueur = reponse.entete("Content-Length");
    co_return longueur ? entierDecimal(*longueur) : std::nullopt;
}

QCoro::Task<QStringList> S3::lister(QString chemin)
{
    // The first component is left out: "b", "photos" and "2024" give "photos/2024/". The final
    // slash keeps out neighbours such as "photos/2024-old/".
    QString prefixe = composantsDeChemin(chemin).mid(1).join(u'/');
    if (!prefixe.isEmpty())
        prefixe += u'/';
    // The delimiter makes the server fold deeper keys into common prefixes, which stand for the
    // subfolders. One page is asked for, so at most 200 names come back.
    Parametres parametres{
        {u"list-type"_s, u"2"_s}, {u"prefix"_s, prefixe}, {u"delimiter"_s, u"/"_s}, {u"max-keys"_s, u"200"_s}};
    Envoi envoi{"GET", {}, std::move(parametres), {}, empreinteDuCorpsVide(), {}, {}};
    const ResultatDeTransfert reponse = co_await executer(std::move(envoi));
    if (!reussi(reponse))
        throw erreurPour(reponse, chemin);
    const LecteurDeListeS3 lecteur(reponse.corps);
    QStringList noms;
    for (const QStringList* liste : {&lecteur.cles, &lecteur.prefixes}) {
        for (QString nom : *liste) {
            // With the prefix "photos/", the key "photos/a.jpg" gives "a.jpg" and the common
            // prefix "photos/2024/" gives "2024".
            nom.remove(0, prefixe.size());
            if (nom.endsWith(u'/'))
                nom.chop(1);
            // An object named exactly like the prefix, as some tools create to mark a folder, has
            // nothing left and is dropped.
            if (!nom.isEmpty())
                noms.append(nom);
        }
    }
    co_return noms;
}

void S3::annuler()
{
    operations.annuler();
}

QCoro::Task<> S3::renommer(QString, QString)
{
    throw ErreurDEnvoi::protocoleIndisponible(ProtocoleDEnvoi::s3);
    // Not reached, but it makes this function a coroutine: the error then comes out where the task
    // is awaited, not at the call.
    co_return;
}

QCoro::Task<> S3::supprimer(QString chemin)
{
    const QString cle = AdresseS3::cleDeLObjet(chemin);
    // An empty key would address the bucket itself: nothing to delete.
    if (cle.isEmpty())
        co_return;
    Envoi envoi{"DELETE", cle, {}, {}, empreinteDuCorpsVide(), {}, {}};
    const ResultatDeTransfert reponse = co_await executer(std::move(envoi));
    // An object already gone is what was asked for, so a 404 is no error.
    if (!reussi(reponse) && reponse.statut != 404)
        throw erreurPour(reponse, chemin);
}
