// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ServeurDAVBrutDeTest.h"

#include "support/AutoriteDeTest.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace {

// Pieces of a streamed body: large enough to fill a connection quickly, small enough to count
// what it took closely.
constexpr std::size_t tailleDUnMorceau = 64 * 1024;

// Writes all of octets or reports failure. A short SSL_write makes the loop resume at fait. Empty
// input succeeds without calling SSL_write, so a reply without debut or fin still goes on to its
// next part.
bool toutEcrire(SSL* tls, const std::string& octets)
{
    std::size_t fait = 0;
    while (fait < octets.size()) {
        const int ecrits = SSL_write(tls, octets.data() + fait, int(octets.size() - fait));
        if (ecrits <= 0)
            return false;
        fait += std::size_t(ecrits);
    }
    return true;
}

// The request line and header lines, up to the empty line, and the body of a Content-Length
// read and dropped; false when the connection ends before.
bool lireLaRequete(SSL* tls, ServeurDAVBrutDeTest::Requete& requete)
{
    std::string recu;
    char tampon[4096];
    std::size_t finDesEntetes = std::string::npos;
    // The search runs over everything received so far, so a separator split between two reads is
    // still found.
    while ((finDesEntetes = recu.find("\r\n\r\n")) == std::string::npos) {
        const int lus = SSL_read(tls, tampon, sizeof tampon);
        // The size is tested before the append: with exactly 65536 bytes held, one more read of up
        // to 4096 is still taken. Past that, a request whose headers have not ended is given up.
        if (lus <= 0 || recu.size() > 65536)
            return false;
        recu.append(tampon, std::size_t(lus));
    }
    std::size_t debut = 0;
    std::int64_t longueur = 0;
    while (debut < finDesEntetes) {
        // The separator itself starts with a line end, which also closes the last header line. So
        // this find succeeds for each line, and the loop stops with debut two past finDesEntetes.
        const std::size_t fin = recu.find("\r\n", debut);
        const std::string ligne = recu.substr(debut, fin - debut);
        debut = fin + 2;
        // An empty methode marks the request line, so the caller must pass a fresh Requete.
        if (requete.methode.empty()) {
            const std::size_t espace = ligne.find(' ');
            requete.methode = ligne.substr(0, espace);
            // The path lies between the first and the last space. In "PROPFIND /a/b HTTP/1.1"
            // these are at 8 and 13, so 4 characters are taken from position 9: "/a/b".
            requete.chemin = ligne.substr(espace + 1, ligne.rfind(' ') - espace - 1);
            continue;
        }
        requete.entetes.push_back(ligne);
        std::string nom = ligne.substr(0, ligne.find(':'));
        // Header names are case-insensitive in HTTP. Only this copy is lowered; the line kept in
        // entetes stays as received.
        std::transform(nom.begin(), nom.end(), nom.begin(), ::tolower);
        if (nom == "content-length")
            longueur = std::stoll(ligne.substr(ligne.find(':') + 1));
    }
    // Body bytes may have arrived with the headers. With a length of 100, 250 bytes received and
    // finDesEntetes at 196, 50 are already here and 50 remain to be read.
    std::int64_t restant = longueur - std::int64_t(recu.size() - finDesEntetes - 4);
    while (restant > 0) {
        // The body is drained because closing a TCP socket with unread input can reset the
        // connection and lose the reply on the client's side.
        const int lus = SSL_read(tls, tampon, int(std::min<std::int64_t>(restant, sizeof tampon)));
        if (lus <= 0)
            return false;
        restant -= lus;
    }
    return true;
}

} // namespace

// Compares whole lines, so the case of the header name and the spacing after the colon must match
// what the client sent.
bool ServeurDAVBrutDeTest::Requete::aLaLigne(const std::string& ligne) const
{
    return std::find(entetes.cbegin(), entetes.cend(), ligne) != entetes.cend();
}

// State shared by the test's thread and the server's thread. The fields above verrou are set
// before the thread starts and are then read without a lock; those below it change on both sides
// and are touched only while verrou is held.
struct ServeurDAVBrutDeTest::Etat {
    std::string echec;
    SSL_CTX* contexte = nullptr;
    int ecoute = -1;
    // Written once by the destructor and not read back, so it stays readable and wakes every later
    // poll on it too.
    int arret = ::eventfd(0, EFD_CLOEXEC);
    int port = 0;
    std::thread fil;

    mutable std::mutex verrou;
    std::map<std::string, Reponse> reponses;                                  // by method
    std::map<std::pair<std::string, std::string>, Reponse> reponsesParChemin; // by method and path
    std::map<std::string, std::deque<Reponse>> reponsesUniques;               // by method
    std::vector<Requete> recues;
    std::int64_t envoyes = 0;

    // The order matters: the stop signal wakes the thread, the join waits for it, and only then
    // are the descriptors and the context it uses released. After a failed construction there is
    // no thread to join, and ecoute may still be -1.
    ~Etat()
    {
        const std::uint64_t un = 1;
        (void)!::write(arret, &un, sizeof un);
        if (fil.joinable())
            fil.join();
        if (ecoute >= 0)
            ::close(ecoute);
        ::close(arret);
        SSL_CTX_free(contexte);
    }

    void servir()
    {
        // A client that leaves in the middle of a body makes the writes fail, not the program.
        sigset_t tuyau;
        sigemptyset(&tuyau);
        sigaddset(&tuyau, SIGPIPE);
        // The mask applies to this thread alone; the test's own threads keep their handling of
        // SIGPIPE.
        pthread_sigmask(SIG_BLOCK, &tuyau, nullptr);
        for (;;) {
            pollfd attentes[] = {{ecoute, POLLIN, 0}, {arret, POLLIN, 0}};
            // The stop event is looked at before accepting, so it wins over a client that is
            // already waiting.
            if (::poll(attentes, 2, -1) < 0 || (attentes[1].revents & POLLIN) != 0)
                return;
            const int prise = ::accept4(ecoute, nullptr, nullptr, SOCK_CLOEXEC);
            if (prise < 0)
                continue;
            // With a single serving thread, a client that stalls in the handshake or a transfer
            // would hold up all the others; a blocked read or write fails after 30 seconds
            // instead.
            const timeval delai{30, 0};
            ::setsockopt(prise, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
            ::setsockopt(prise, SOL_SOCKET, SO_SNDTIMEO, &delai, sizeof delai);
            SSL* tls = SSL_new(contexte);
            SSL_set_fd(tls, prise);
            if (SSL_accept(tls) == 1)
                converser(tls);
            // SSL_set_fd leaves the descriptor to its caller, so the socket is closed separately,
            // after the TLS object that uses it.
            SSL_free(tls);
            ::close(prise);
        }
    }

    void converser(SSL* tls)
    {
        Requete requete;
        if (!lireLaRequete(tls, requete))
            return;
        Reponse reponse{404, {}};
        {
            // Recording the request and choosing its reply form one step, done before anything is
            // sent: a client that has its reply finds its request in requetes(). The reply is
            // copied, so a long body streams without holding the lock.
            const std::lock_guard garde(verrou);
            recues.push_back(requete);
            if (auto uniques = reponsesUniques.find(requete.methode);
                uniques != reponsesUniques.end() && !uniques->second.empty()) {
                // A used reply leaves the queue. The emptied queue stays in the map, hence the
                // test for emptiness above.
                reponse = uniques->second.front();
                uniques->second.pop_front();
            } else if (const auto parChemin = reponsesParChemin.find({requete.methode, requete.chemin});
                       parChemin != reponsesParChemin.end()) {
                reponse = parChemin->second;
            } else if (const auto trouvee = reponses.find(requete.methode); trouvee != reponses.end()) {
                reponse = trouvee->second;
            }
        }
        // Returning here makes servir() close the socket with no HTTP bytes and no TLS closing
        // alert sent.
        if (reponse.maniere == Reponse::Maniere::couper)
            return;
        if (reponse.maniere == Reponse::Maniere::seTaire) {
            attendreLaFin(tls);
            return;
        }
        // Computed without building the body: a debut of 10 bytes, a motif of 20 repeated 1000
        // times and a fin of 5 give 20015.
        const std::int64_t longueur = std::int64_t(reponse.debut.size() + reponse.fin.size())
            + std::int64_t(reponse.motif.size()) * reponse.repetitions;
        const std::string tete = "HTTP/1.1 " + std::to_string(reponse.statut)
            + " Reponse\r\nContent-Type: application/xml; charset=utf-8\r\nContent-Length: " + std::to_string(longueur)
            + "\r\nConnection: close\r\n\r\n";
        if (!toutEcrire(tls, tete) || requete.methode == "HEAD")
            return;
        if (reponse.pauseParOctet.count() > 0) {
            goutteAGoutte(tls, reponse.debut + reponse.fin, reponse.pauseParOctet);
            return;
        }
        if (!envoyerDuCorps(tls, reponse.debut))
            return;
        // The pattern in pieces of about tailleDUnMorceau bytes.
        const std::int64_t parMorceau
            = reponse.motif.empty() ? 0 : std::max<std::int64_t>(1, tailleDUnMorceau / reponse.motif.size());
        std::string morceau;
        // A motif of 100 bytes goes 655 to a piece, so 2000 repetitions are sent as 655, 655, 655
        // and 35. A motif longer than a piece is sent one repetition at a time.
        for (std::int64_t fait = 0; fait < reponse.repetitions; fait += parMorceau) {
            const std::int64_t nombre = std::min(parMorceau, reponse.repetitions - fait);
            // The piece is rebuilt only when its size changes: for the first one and for a shorter
            // last one.
            if (std::int64_t(morceau.size()) != nombre * std::int64_t(reponse.motif.size())) {
                morceau.clear();
                for (std::int64_t i = 0; i < nombre; ++i)
                    morceau += reponse.motif;
            }
            if (!envoyerDuCorps(tls, morceau))
                return;
        }
        if (envoyerDuCorps(tls, reponse.fin))
            SSL_shutdown(tls);
    }

    // Holds the connection without a word until the client leaves or the server stops.
    void attendreLaFin(SSL* tls)
    {
        char tampon[4096];
        for (;;) {
            pollfd attentes[] = {{SSL_get_fd(tls), POLLIN, 0}, {arret, POLLIN, 0}};
            if (::poll(attentes, 2, -1) < 0 || (attentes[1].revents & POLLIN) != 0)
                return;
            // Whatever the client sends meanwhile is dropped; a closed or failed connection ends
            // the wait.
            if (SSL_read(tls, tampon, sizeof tampon) <= 0)
                return;
        }
    }

    // One byte at a time, each after the pause, until the client leaves or the server stops.
    void goutteAGoutte(SSL* tls, const std::string& octets, std::chrono::milliseconds pause)
    {
        for (const char octet : octets) {
            pollfd attente{arret, POLLIN, 0};
            // The poll on arret serves as the pause: it returns 0 once the time has passed and
            // something else if the server stops. With 50 ms, a body of 20 bytes takes at least
            // one second.
            if (::poll(&attente, 1, int(pause.count())) != 0 || !envoyerDuCorps(tls, std::string(1, octet)))
                return;
        }
    }

    bool envoyerDuCorps(SSL* tls, const std::string& octets)
    {
        if (!toutEcrire(tls, octets))
            return false;
        // Counted once the whole piece is written, so a piece that fails midway adds nothing.
        // Headers go through toutEcrire directly and are not counted.
        const std::lock_guard garde(verrou);
        envoyes += std::int64_t(octets.size());
        return true;
    }
};

// A failure leaves its reason in echec and starts no thread; the destructor of Etat copes with
// whatever was set up by then.
ServeurDAVBrutDeTest::ServeurDAVBrutDeTest() : etat(std::make_unique<Etat>())
{
    const std::string dossier = AutoriteDeTest::dossier().toStdString();
    etat->contexte = SSL_CTX_new(TLS_server_method());
    if (dossier.empty() || !etat->contexte
        || SSL_CTX_use_certificate_chain_file(etat->contexte, (dossier + "/server.pem").c_str()) != 1
        || SSL_CTX_use_PrivateKey_file(etat->contexte, (dossier + "/server.key").c_str(), SSL_FILETYPE_PEM) != 1) {
        etat->echec = "the test certificate could not be read";
        return;
    }
    etat->ecoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one, which getsockname then reports.
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    if (etat->ecoute < 0 || ::bind(etat->ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0
        || ::listen(etat->ecoute, 16) != 0
        || ::getsockname(etat->ecoute, reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0) {
        etat->echec = "the test server could not listen";
        return;
    }
    etat->port = ntohs(adresse.sin_port);
    // Started last, once all that servir() reads without a lock is in place. The raw pointer stays
    // valid because the destructor of Etat joins the thread.
    etat->fil = std::thread([e = etat.get()] { e->servir(); });
}

// Defined here because unique_ptr needs the complete Etat to delete it.
ServeurDAVBrutDeTest::~ServeurDAVBrutDeTest() = default;

const std::string& ServeurDAVBrutDeTest::echec() const
{
    return etat->echec;
}

int ServeurDAVBrutDeTest::port() const
{
    return etat->port;
}

// Replaces an earlier reply for the method. A request already being answered keeps its own copy.
void ServeurDAVBrutDeTest::repondre(const std::string& methode, Reponse reponse)
{
    const std::lock_guard garde(etat->verrou);
    etat->reponses[methode] = std::move(reponse);
}

void ServeurDAVBrutDeTest::repondre(const std::string& methode, const std::string& chemin, Reponse reponse)
{
    const std::lock_guard garde(etat->verrou);
    etat->reponsesParChemin[{methode, chemin}] = std::move(reponse);
}

void ServeurDAVBrutDeTest::repondreUneFois(const std::string& methode, Reponse reponse)
{
    const std::lock_guard garde(etat->verrou);
    etat->reponsesUniques[methode].push_back(std::move(reponse));
}

// Returns a copy, since the server's thread may add requests at any moment.
std::vector<ServeurDAVBrutDeTest::Requete> ServeurDAVBrutDeTest::requetes() const
{
    const std::lock_guard garde(etat->verrou);
    return etat->recues;
}

// May be called while a body is still streaming; the count then grows piece by piece.
std::int64_t ServeurDAVBrutDeTest::octetsDeCorpsEnvoyes() const
{
    const std::lock_guard garde(etat->verrou);
    return etat->envoyes;
}
