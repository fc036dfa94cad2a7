// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/FabriquesDeDestination.h"
#include "Sending/CompteurDOctets.h"
#include "Sending/DrapeauDAnnulation.h"
#include "Sending/ErreurDEnvoi.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A destination that only remembers what it was made from.
class DestinationNotee : public Destination, public ObservateurDeLHote {
public:
    DestinationNotee(ServeurDEnvoi serveur, SecretsDuServeur secrets)
        : serveur(std::move(serveur)), secrets(std::move(secrets))
    {
    }

    // Connecting is what fills the fingerprint; until then empreinte() is empty, which lets a test
    // tell whether the registry connected the destination itself.
    QCoro::Task<> connecter() override
    {
        empreinte_ = u"SHA256:vue"_s;
        co_return;
    }
    QCoro::Task<> deconnecter() override { co_return; }
    QCoro::Task<> creerDossier(QString) override { co_return; }
    QCoro::Task<std::optional<qint64>> tailleDistante(QString) override { co_return std::nullopt; }
    QCoro::Task<> envoyer(QString, QString, qint64, std::function<void(qint64)>) override { co_return; }
    // Returns the server's name, so a test can learn which factory made the object through the
    // Destination interface alone.
    QCoro::Task<QStringList> lister(QString) override { co_return QStringList{serveur.nom}; }
    QCoro::Task<> supprimer(QString) override { co_return; }
    QCoro::Task<> renommer(QString, QString) override { co_return; }
    void annuler() override {}
    std::optional<QString> empreinte() const override { return empreinte_; }
    // Answers with a fingerprint without storing it, so empreinte() still changes only through
    // connecter().
    QCoro::Task<QString> releverLEmpreinte() override { co_return u"SHA256:vue"_s; }

    ServeurDEnvoi serveur;
    SecretsDuServeur secrets;

private:
    std::optional<QString> empreinte_;
};

RegistreDeDestinations::Fabrique fabriqueNotee(const QString& marque)
{
    // The mark is captured by copy because the registry keeps this function after the caller's
    // string is gone. Only the name is overwritten; the id and the other fields reach the
    // destination unchanged.
    return [marque](const ServeurDEnvoi& serveur, const SecretsDuServeur& secrets) {
        ServeurDEnvoi note = serveur;
        note.nom = marque;
        return std::make_unique<DestinationNotee>(note, secrets);
    };
}

TEST(TheDestinationRegistry, makesAnUnconnectedDestinationFromTheRecordsProtocol)
{
    RegistreDeDestinations registre;
    registre.enregistrer(ProtocoleDEnvoi::ftp, fabriqueNotee(u"ftp"_s));
    ServeurDEnvoi serveur;
    serveur.protocole = ProtocoleDEnvoi::ftp;
    const SecretsDuServeur secrets{u"p"_s, {}, {}};

    std::unique_ptr<Destination> destination = registre.fabriquer(serveur, secrets);
    // Borrowed from the unique_ptr, which stays the owner and must outlive it.
    auto* notee = dynamic_cast<DestinationNotee*>(destination.get());
    ASSERT_NE(notee, nullptr);
    EXPECT_EQ(notee->serveur.id, serveur.id);
    EXPECT_EQ(notee->secrets, secrets);
    // A cast across from one base to the other: it succeeds only because the object made derives
    // from both.
    auto* observateur = dynamic_cast<ObservateurDeLHote*>(destination.get());
    ASSERT_NE(observateur, nullptr);
    EXPECT_EQ(observateur->empreinte(), std::nullopt);
    QCoro::waitFor(destination->connecter());
    EXPECT_EQ(observateur->empreinte(), u"SHA256:vue"_s);

    // Registering the same protocol again replaces the earlier factory, so the list now carries
    // the new mark.
    registre.enregistrer(ProtocoleDEnvoi::ftp, fabriqueNotee(u"remplaçante"_s));
    // The temporary destination lives until the end of the whole expression, and waitFor blocks
    // until the coroutine is done, so lister never runs on a destroyed object.
    EXPECT_EQ(QCoro::waitFor(registre.fabriquer(serveur, secrets)->lister(u"/"_s)), QStringList{u"remplaçante"_s});
}

TEST(TheDestinationRegistry, refusesAProtocolWithoutFactoryNamingIt)
{
    RegistreDeDestinations registre;
    registre.enregistrer(ProtocoleDEnvoi::ftp, fabriqueNotee(u"ftp"_s));
    // Left with its default protocol, which the error expected below shows to be SFTP, while only
    // FTP has a factory.
    ServeurDEnvoi serveur;
    EXPECT_FALSE(registre.contient(ProtocoleDEnvoi::sftp));
    try {
        (void)registre.fabriquer(serveur, {});
        FAIL() << "a destination was made without factory";
    } catch (const ErreurDEnvoi& erreur) {
        EXPECT_EQ(erreur, ErreurDEnvoi::protocoleIndisponible(ProtocoleDEnvoi::sftp));
        EXPECT_EQ(erreur.message(), u"Le protocole SFTP n'est pas disponible dans cette version."_s);
    }
    EXPECT_THROW((void)fabriquerDestination(serveur, {}), ErreurDEnvoi);
}

TEST(SharedTransferState, staysConsistentUnderWritersOnSeveralThreads)
{
    CompteurDOctets compteur;
    DrapeauDAnnulation drapeau;
    EXPECT_EQ(compteur.valeur(), 0);
    EXPECT_FALSE(drapeau.leve());
    // Taken before the flag is raised, to check that a token already handed out sees the later
    // stop.
    std::stop_token jeton = drapeau.jeton();

    std::vector<std::jthread> fils;
    for (qint64 n = 1; n <= 4; ++n) {
        fils.emplace_back([&, n] {
            for (int i = 0; i < 10000; ++i) {
                // n is a qint64, so the product is computed in 64 bits; 3 × 1'000'000'007 would
                // already overflow a signed 32-bit int.
                compteur.definir(n * 1'000'000'007);
                const qint64 lu = compteur.valeur();
                // The value read may come from another thread, so only its form is checked:
                // whichever writer came last, it is a multiple of 1'000'000'007.
                ASSERT_EQ(lu % 1'000'000'007, 0);
            }
            drapeau.lever();
        });
    }
    // Destroying a jthread joins it, so the writers are finished before the final state is read.
    fils.clear();

    EXPECT_TRUE(drapeau.leve());
    EXPECT_TRUE(jeton.stop_requested());
    drapeau.lever();
    EXPECT_TRUE(drapeau.leve());
    // Which thread writes last is not fixed, hence four acceptable results.
    const qint64 fin = compteur.valeur();
    EXPECT_TRUE(fin == 1'000'000'007 || fin == 2'000'000'014 || fin == 3'000'000'021 || fin == 4'000'000'028);
}

} // namespace
