// SPDX-License-Identifier: GPL-3.0-or-later
#include "service-standin/ServeurHttps.h"

#include "service-standin/DemandeHttp.h"
#include "service-standin/ReponseHttp.h"
#include "service-standin/ServiceSimule.h"

#include <QUrlQuery>

#include <httplib.h>

#include <thread>

namespace {

// Carries requests between httplib's TLS server and the service's rules. A request is turned into
// a DemandeHttp, answered by ServiceSimule::traiter, and its ReponseHttp is written back with the
// wait or the cut it asks for. The order of calls is construction, `valide`, `lier`, then
// `servir`, which blocks. Handlers run on a pool of threads and share the service, which does its
// own locking.
constexpr size_t corpsMaximal = 64 * 1024 * 1024;
constexpr size_t filsDeService = 64; // more than the 24 connections a client keeps to one host

DemandeHttp depuisHttplib(const httplib::Request& requete)
{
    DemandeHttp demande;
    demande.methode = QString::fromStdString(requete.method);
    demande.chemin = QString::fromStdString(requete.path);
    // The motifs of the route tables have no leading slash, so it is dropped here.
    if (demande.chemin.startsWith(QLatin1Char('/')))
        demande.chemin.remove(0, 1);
    // From the target alone: the library also counts the items of a form body as parameters.
    const size_t debutDeLaRequete = requete.target.find('?');
    // For "/v1/packs?a=1&a=2", `a` is "1": the first item of a name wins.
    if (debutDeLaRequete != std::string::npos) {
        const QUrlQuery requeteDeLAdresse(QString::fromStdString(requete.target.substr(debutDeLaRequete + 1)));
        for (const auto& [nom, valeur] : requeteDeLAdresse.queryItems(QUrl::FullyDecoded)) {
            if (!demande.parametres.contains(nom))
                demande.parametres.insert(nom, valeur);
        }
    }
    if (requete.has_header("Authorization"))
        demande.autorisation = QString::fromStdString(requete.get_header_value("Authorization"));
    demande.typeDeContenu = QString::fromStdString(requete.get_header_value("Content-Type"));
    demande.corps = QByteArray::fromStdString(requete.body);
    return demande;
}

void versHttplib(const ReponseHttp& reponse, httplib::Response& res)
{
    // `traiter` has returned and released its lock by now, so a wait holds one pool thread and not
    // the other requests.
    if (reponse.attente.count() > 0)
        std::this_thread::sleep_for(reponse.attente);
    if (reponse.couper) {
        // The headers announce a body that never comes: the client sees the connection drop.
        res.set_content_provider(1024, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    res.status = reponse.statut;
    if (!reponse.redirection.isEmpty())
        res.set_header("Location", reponse.redirection.toStdString());
    res.set_content(reponse.corps.toStdString(), reponse.typeDeContenu.toStdString());
}

} // namespace

ServeurHttps::ServeurHttps(const QString& certificat, const QString& cle)
    : serveur(std::make_unique<httplib::SSLServer>(certificat.toLocal8Bit().constData(), cle.toLocal8Bit().constData()))
{
    serveur->new_task_queue = [] { return new httplib::ThreadPool(filsDeService); };
    serveur->set_payload_max_length(corpsMaximal);
}

// Defined here because the header only declares httplib::SSLServer, and unique_ptr needs the
// complete type to delete it.
ServeurHttps::~ServeurHttps() = default;

bool ServeurHttps::valide() const
{
    return serveur->is_valid();
}

int ServeurHttps::lier(int port)
{
    // bind_to_port tells only success or failure, so port 0 needs the call that returns the port
    // picked.
    if (port == 0)
        return serveur->bind_to_any_port("127.0.0.1");
    return serveur->bind_to_port("127.0.0.1", port) ? port : -1;
}

bool ServeurHttps::servir(ServiceSimule& service)
{
    // The handlers keep a reference: `service` must outlive this call.
    const auto traitement = [&service](const httplib::Request& requete, httplib::Response& res) {
        versHttplib(service.traiter(depuisHttplib(requete)), res);
    };
    serveur->Get(".*", traitement);
    serveur->Post(".*", traitement);
    serveur->Put(".*", traitement);
    serveur->Delete(".*", traitement);
    return serveur->listen_after_bind();
}
