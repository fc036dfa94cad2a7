// SPDX-License-Identifier: GPL-3.0-or-later
// The SFTP destination: construction, credentials, connection and host-key check.
#include "Sending/Protocols/SFTP.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/Protocols/AvecDelai.h"
#include "Sending/Protocols/EnTeteDeCleOpenSSH.h"
#include "Sending/Protocols/ValidateurDHote.h"
#include "Sending/TexteDuServeur.h"
#include "platform/SSH/ConnexionSSH.h"
#include "platform/SSH/ErreurSSH.h"
#include "platform/SSH/JournalisationSSH.h"

#include <utility>

using namespace Qt::StringLiterals;

SFTP::SFTP(ServeurDEnvoi serveur, SecretsDuServeur secrets, DelaisSFTP delais)
    : serveur(std::move(serveur)), secrets(std::move(secrets)), delais(delais)
{
    // The library's log quotes the server: only a short plain text of it is printed.
    nettoyerLeJournalSSH([](const QString& texte) { return texteDuServeur(texte); });
    journalisationSSH();
}

SFTP::~SFTP() = default;

void SFTP::enregistrer(RegistreDeDestinations& registre)
{
    registre.enregistrer(ProtocoleDEnvoi::sftp, [](const ServeurDEnvoi& serveur, const SecretsDuServeur& secrets) {
        return std::make_unique<SFTP>(serveur, secrets);
    });
}

std::optional<QString> SFTP::empreinte() const
{
    const std::scoped_lock garde(verrou);
    return empreinte_;
}

SFTP::Authentification SFTP::methodeDAuthentification() const
{
    if (!serveur.authentificationParCle)
        return secrets.motDePasse;

    // Keys are often pasted with blank lines or spaces around them.
    const QByteArray texte = secrets.clePrivee.trimmed().toUtf8() + '\n';
    const std::optional<QByteArray> phrase
        = secrets.phraseDeLaCle.isEmpty() ? std::nullopt : std::optional(secrets.phraseDeLaCle.toUtf8());
    const std::optional<EnTeteDeCleOpenSSH> entete = lireEnTeteDeCle(texte);
    if (entete && entete->type.startsWith(u"ecdsa-sha2-nistp"_s))
        throw ErreurDEnvoi::cleIllisible(
            traduire(u"les clés ECDSA ne sont pas prises en charge ; utilisez une clé ed25519 ou RSA"_s));
    // Only OpenSSH's own format, and only the two kinds that every server takes.
    if (!entete || (entete->type != u"ssh-ed25519"_s && entete->type != u"ssh-rsa"_s))
        throw ErreurDEnvoi::cleIllisible();
    if (entete->chiffree && !phrase)
        throw ErreurDEnvoi::cleIllisible(traduire(u"la clé est protégée par une phrase secrète"_s));
    try {
        CleSSH cle = CleSSH::importer(texte, phrase);
        if (cle.type() != entete->type)
            throw ErreurDEnvoi::cleIllisible();
        return cle;
    } catch (const ErreurSSH&) {
        // A wrong passphrase, or a key damaged past its header.
        throw ErreurDEnvoi::cleIllisible();
    }
}

namespace {

ParametresSSH parametresDe(const ServeurDEnvoi& serveur, const DelaisSFTP& delais)
{
    if (serveur.port < 1 || serveur.port > 65535)
        throw ErreurDEnvoi::injoignable();
    return {serveur.adresse.trimmed(), static_cast<int>(serveur.port), serveur.utilisateur,
        std::chrono::duration_cast<std::chrono::seconds>(delais.connexion + std::chrono::milliseconds(999))};
}

} // namespace

QCoro::Task<> SFTP::connecter()
{
    // A key that cannot be used stops everything before the network is touched.
    Authentification authentification = methodeDAuthentification();
    auto validateur = std::make_shared<ValidateurDHote>(serveur.empreinteDeLHote);
    Connexion connexion;
    std::exception_ptr echec;
    try {
        connexion = std::make_shared<ConnexionSSH>(parametresDe(serveur, delais));
        std::function<void()> interrompre = [connexion] { connexion->interrompre(); };
        const auto suivi = operations.suivre(interrompre);
        auto ouvrir = [connexion, validateur, authentification = std::move(authentification)] {
            connexion->etablir();
            // The host key is checked before any credential leaves.
            validateur->verifier(connexion->condenseDeLaCleDHote());
            std::visit([&](const auto& moyen) { connexion->authentifier(moyen); }, authentification);
            connexion->ouvrirSFTP();
        };
        try {
            co_await avecDelai(delais.connexion, std::move(interrompre), std::move(ouvrir));
        } catch (...) {
            if (!suivi->annulee())
                throw;
        }
        if (suivi->annulee())
            throw ErreurDEnvoi::annule();
    } catch (...) {
        echec = std::current_exception();
    }
    const std::scoped_lock garde(verrou);
    empreinte_ = validateur->empreinte();
    if (echec)
        throw erreurDEnvoi(echec, u"/"_s);
    // A connection stored before is released here; nothing else holds it.
    client = std::move(connexion);
}

QCoro::Task<QString> SFTP::releverLEmpreinte()
{
    auto validateur = std::make_shared<ValidateurDHote>(QString());
    std::exception_ptr echec;
    try {
        auto connexion = std::make_shared<ConnexionSSH>(parametresDe(serveur, delais));
        std::function<void()> interrompre = [connexion] { connexion->interrompre(); };
        auto echanger = [connexion, validateur] {
            connexion->etablir();
            validateur->verifier(connexion->condenseDeLaCleDHote());
        };
        co_await avecDelai(delais.connexion, std::move(interrompre), std::move(echanger));
    } catch (...) {
        echec = std::current_exception();
    }
    const std::optional<QString> vue = validateur->empreinte();
    {
        const std::scoped_lock garde(verrou);
        empreinte_ = vue;
    }
    if (echec)
        throw erreurDEnvoi(echec, u"/"_s);
    co_return vue.value_or(QString());
}

QCoro::Task<> SFTP::deconnecter()
{
    Connexion connexion;
    {
        const std::scoped_lock garde(verrou);
        connexion = std::exchange(client, nullptr);
    }
    if (!connexion)
        co_return;
    // Closing talks to the server: done on a thread of its own, and cut short when the server
    // does not answer. Failures do not matter any more.
    const std::weak_ptr<ConnexionSSH> suivie = connexion;
    std::function<void()> interrompre = [suivie] {
        if (const Connexion encore = suivie.lock())
            encore->interrompre();
    };
    auto fermer = [connexion = std::move(connexion)]() mutable { connexion.reset(); };
    try {
        co_await avecDelai(delais.requete, std::move(interrompre), std::move(fermer));
    } catch (...) {
    }
}

QCoro::Task<SFTP::Connexion> SFTP::sessionSFTP()
{
    Connexion connexion;
    {
        const std::scoped_lock garde(verrou);
        connexion = client;
    }
    if (connexion && connexion->active())
        co_return connexion;
    co_await deconnecter();
    co_await connecter();
    Connexion nouvelle;
    {
        const std::scoped_lock garde(verrou);
        nouvelle = client;
    }
    if (!nouvelle)
        throw ErreurDEnvoi::reseau();
    // A local: QCoro moves from a non-const lvalue given to co_return.
    co_return nouvelle;
}

void SFTP::annuler()
{
    operations.annuler();
}

void SFTP::abandonner(const Connexion& connexion)
{
    const std::scoped_lock garde(verrou);
    if (client == connexion)
        client.reset();
}
