// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServeurHTTPSDeTest.h"

#include "support/AutoriteDeTest.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

// Runs an HTTPS server inside the test program and answers GET, POST, PUT and DELETE requests with
// replies that the test has registered. The pool threads of httplib enter `traiter`, which records
// the request, has `reponsePour` choose a reply, and then waits if that reply asks for it. The
// test's own thread registers replies and reads the records through the public methods. Both sides
// share this state under `verrou`, and `changement` announces both an arrival and the release. A
// reply must be registered before its request arrives, because it is chosen at that moment.
struct ServeurHTTPSDeTest::Etat {
    Etat(const std::string& certificat, const std::string& cle) : serveur(certificat.c_str(), cle.c_str()) {}

    httplib::SSLServer serveur;
    std::thread fil;
    std::string hote;
    int port = 0;

    mutable std::mutex verrou;
    std::condition_variable changement;
    std::map<std::string, Reponse> reponses; // "METHOD path"
    std::optional<Reponse> reponseATout;
    std::map<std::string, std::deque<Reponse>> uneFois; // "METHOD path"
    std::vector<Requete> recues;
    bool libere = false;
    int enCours = 0;
    int maximum = 0;

    // The caller must hold `verrou`, since a queued reply is removed here. The order is queue,
    // table, catch-all, then a default Reponse. With one queued reply and one table entry for "GET
    // /a", the first request takes the queued one and the second the table's.
    Reponse reponsePour(const std::string& methode, const std::string& chemin)
    {
        auto file = uneFois.find(methode + ' ' + chemin);
        // A queue that has been used up stays in the map, so finding the key is not enough.
        if (file != uneFois.end() && !file->second.empty()) {
            Reponse premiere = std::move(file->second.front());
            file->second.pop_front();
            return premiere;
        }
        const auto trouvee = reponses.find(methode + ' ' + chemin);
        if (trouvee != reponses.end())
            return trouvee->second;
        return reponseATout.value_or(Reponse{});
    }

    void traiter(const httplib::Request& requete, httplib::Response& reponse)
    {
        Reponse choisie;
        {
            // A unique_lock, because the waits below must give the mutex up; otherwise one held
            // request would block the other handlers and liberer().
            std::unique_lock garde(verrou);
            Requete recue{requete.method, requete.path, {}, requete.body, requete.remote_port,
                {requete.params.begin(), requete.params.end()}};
            for (const auto& [nom, valeur] : requete.headers) {
                std::string minuscules = nom;
                std::transform(minuscules.begin(), minuscules.end(), minuscules.begin(), ::tolower);
                // Names are lowered so that aLEntete() can find them whatever case the client
                // sent. When a header is repeated, the last value replaces the earlier ones.
                recue.entetes[minuscules] = valeur;
            }
            recues.push_back(std::move(recue));
            choisie = reponsePour(requete.method, requete.path);
            // Waiting requests count as being answered: if a second one arrives while the first is
            // held, enCours goes from 1 to 2 and maximum becomes 2.
            maximum = std::max(maximum, ++enCours);
            changement.notify_all();
            if (choisie.maniere == Maniere::retenue) {
                // The predicate lets a request through at once when liberer() came before it;
                // `libere` is not set back to false.
                changement.wait(garde, [this] { return libere; });
                // Only the status changes; the body and headers of the registered reply are still
                // sent.
                choisie.statut = 503;
            } else if (choisie.delai.count() > 0) {
                // A wait on the condition instead of a sleep, so that liberer() cuts the delay
                // short. The reply then goes out unchanged.
                changement.wait_for(garde, choisie.delai, [this] { return libere; });
            }
            --enCours;
        }
        reponse.status = choisie.statut;
        for (const auto& [nom, valeur] : choisie.entetes)
            reponse.set_header(nom, valeur);
        if (choisie.maniere == Maniere::coupee) {
            const std::string debut = choisie.corps.substr(0, choisie.corps.size() / 2);
            // The full size is announced but half of it is written, so the client can tell that
            // the body is incomplete. For "{}" it is promised 2 bytes and gets 1.
            reponse.set_content_provider(
                choisie.corps.size(), "application/json", [debut](size_t, size_t, httplib::DataSink& puits) {
                    puits.write(debut.data(), debut.size());
                    return false; // closes the connection before the rest
                });
            return;
        }
        reponse.set_content(choisie.corps, "application/json");
    }
};

namespace {
QString dossierDeLAutorite()
{
    if (AutoriteDeTest::dossier().isEmpty())
        throw std::runtime_error("the test certificate authority could not be made");
    return AutoriteDeTest::dossier();
}
} // namespace

QString ServeurHTTPSDeTest::autorite()
{
    return dossierDeLAutorite() + QStringLiteral("/ca.pem");
}

ServeurHTTPSDeTest::ServeurHTTPSDeTest(const std::string& hote)
{
    const std::string dossier = dossierDeLAutorite().toStdString();
    etat = std::make_unique<Etat>(dossier + "/server.pem", dossier + "/server.key");
    etat->hote = hote;
    auto& serveur = etat->serveur;
    // A held request keeps its pool thread, and so does an idle kept-alive connection, so the pool
    // must be larger than the number of connections a test opens at once. httplib deletes the
    // pool.
    serveur.new_task_queue = [] { return new httplib::ThreadPool(40); };
    serveur.set_keep_alive_timeout(1); // the end of the server waits for idle connections
    const auto traiter = [e = etat.get()](const httplib::Request& q, httplib::Response& r) { e->traiter(q, r); };
    serveur.Get(".*", traiter);
    serveur.Post(".*", traiter);
    serveur.Put(".*", traiter);
    serveur.Delete(".*", traiter);
    // Binding comes before the thread starts, so the port is known and a failure can be thrown
    // from here while there is no thread to join.
    etat->port = serveur.bind_to_any_port(hote);
    if (etat->port <= 0)
        throw std::runtime_error("the test server could not listen");
    etat->fil = std::thread([e = etat.get()] { e->serveur.listen_after_bind(); });
    // The constructor returns once the server is accepting, so that a stop() soon afterwards finds
    // it running.
    while (!serveur.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The order matters: held handlers are released first, or the server could not finish; then it
// stops, and the join ensures that no handler still uses `etat` when it is freed.
ServeurHTTPSDeTest::~ServeurHTTPSDeTest()
{
    liberer();
    etat->serveur.stop();
    etat->fil.join();
}

QUrl ServeurHTTPSDeTest::adresse(const QString& chemin) const
{
    // The slash before the path is already there, so "api/v1" is the form to pass, without a
    // leading slash.
    return QUrl(QStringLiteral("https://%1:%2/%3").arg(QString::fromStdString(etat->hote)).arg(etat->port).arg(chemin));
}

void ServeurHTTPSDeTest::repondre(const std::string& methode, const std::string& chemin, Reponse reponse)
{
    const std::lock_guard garde(etat->verrou);
    etat->reponses[methode + ' ' + chemin] = std::move(reponse);
}

void ServeurHTTPSDeTest::repondreATout(Reponse reponse)
{
    const std::lock_guard garde(etat->verrou);
    etat->reponseATout = std::move(reponse);
}

void ServeurHTTPSDeTest::repondreUneFois(const std::string& methode, const std::string& chemin, Reponse reponse)
{
    const std::lock_guard garde(etat->verrou);
    etat->uneFois[methode + ' ' + chemin].push_back(std::move(reponse));
}

void ServeurHTTPSDeTest::liberer()
{
    const std::lock_guard garde(etat->verrou);
    etat->libere = true;
    etat->changement.notify_all();
}

bool ServeurHTTPSDeTest::attendreDesRequetes(std::size_t nombre)
{
    std::unique_lock garde(etat->verrou);
    // Counts the requests since the server started, not since this call, and returns at once if
    // enough have come.
    return etat->changement.wait_for(garde, std::chrono::seconds(60), [&] { return etat->recues.size() >= nombre; });
}

std::vector<ServeurHTTPSDeTest::Requete> ServeurHTTPSDeTest::requetes() const
{
    const std::lock_guard garde(etat->verrou);
    return etat->recues;
}

int ServeurHTTPSDeTest::concurrenceMaximale() const
{
    const std::lock_guard garde(etat->verrou);
    return etat->maximum;
}
