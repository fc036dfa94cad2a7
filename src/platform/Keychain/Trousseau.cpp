// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Keychain/Trousseau.h"

#include <libsecret/secret.h>

#include <memory>
#include <utility>

namespace {

// The attributes by which our items are found; the schema's name is matched as well, so that
// items of other programs never match.
const SecretSchema schema = {"com.pictavo.Trousseau", SECRET_SCHEMA_NONE,
    {
        {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

struct LibererObjet {
    void operator()(gpointer objet) const { g_object_unref(objet); }
};
template <class T>
using Possede = std::unique_ptr<T, LibererObjet>;

struct LibererTable {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributs = std::unique_ptr<GHashTable, LibererTable>;

// The attribute table of a search: the service, and the account when one is given. The table
// owns copies of the texts.
Attributs attributs(const QString& service, const QString* compte)
{
    Attributs table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    g_hash_table_insert(table.get(), g_strdup("service"), g_strdup(service.toUtf8().constData()));
    if (compte)
        g_hash_table_insert(table.get(), g_strdup("account"), g_strdup(compte->toUtf8().constData()));
    return table;
}

ErreurDeTrousseau::Cause cause(const GError* erreur)
{
    if (erreur->domain == G_DBUS_ERROR) {
        switch (erreur->code) {
        case G_DBUS_ERROR_SERVICE_UNKNOWN:
        case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
        case G_DBUS_ERROR_NO_SERVER:
        case G_DBUS_ERROR_NO_REPLY:
        case G_DBUS_ERROR_TIMEOUT:
        case G_DBUS_ERROR_DISCONNECTED:
        case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
        case G_DBUS_ERROR_SPAWN_FAILED:
        case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
        case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
        case G_DBUS_ERROR_SPAWN_SERVICE_INVALID: return ErreurDeTrousseau::Cause::injoignable;
        default: return ErreurDeTrousseau::Cause::autre;
        }
    }
    // No session bus at all: the address is missing or nothing listens on it.
    if (erreur->domain == G_IO_ERROR
        && (erreur->code == G_IO_ERROR_NOT_FOUND || erreur->code == G_IO_ERROR_CONNECTION_REFUSED
            || erreur->code == G_IO_ERROR_FAILED || erreur->code == G_IO_ERROR_INVALID_ARGUMENT))
        return ErreurDeTrousseau::Cause::injoignable;
    if (erreur->domain == G_IO_ERROR && erreur->code == G_IO_ERROR_CANCELLED)
        return ErreurDeTrousseau::Cause::verrouille;
    if (erreur->domain == SECRET_ERROR && erreur->code == SECRET_ERROR_IS_LOCKED)
        return ErreurDeTrousseau::Cause::verrouille;
    return ErreurDeTrousseau::Cause::autre;
}

// Throws the failure a call reported, and frees it.
void echouerSi(GError* erreur)
{
    if (!erreur)
        return;
    ErreurDeTrousseau echec{cause(erreur), QString::fromUtf8(erreur->message)};
    g_error_free(erreur);
    throw echec;
}

// Whether the keychain holds an item matching the search, whether or not it is locked.
bool existe(const Attributs& recherche)
{
    GError* erreur = nullptr;
    GList* trouves = secret_password_searchv_sync(&schema, recherche.get(), SECRET_SEARCH_NONE, nullptr, &erreur);
    echouerSi(erreur);
    const bool trouve = trouves != nullptr;
    g_list_free_full(trouves, g_object_unref);
    return trouve;
}

} // namespace

Trousseau::Trousseau(QString service) : service_(std::move(service)) {}

std::optional<QByteArray> Trousseau::lire(const QString& compte) const
{
    const Attributs recherche = attributs(service_, &compte);
    GError* erreur = nullptr;
    SecretValue* valeur = secret_password_lookupv_binary_sync(&schema, recherche.get(), nullptr, &erreur);
    echouerSi(erreur);
    if (!valeur) {
        // The lookup also finds nothing in an item it could not unlock (the keyring stays locked
        // or its prompt was dismissed); that item is there all the same.
        if (existe(recherche))
            throw ErreurDeTrousseau{ErreurDeTrousseau::Cause::verrouille, {}};
        return std::nullopt;
    }
    gsize taille = 0;
    const gchar* octets = secret_value_get(valeur, &taille);
    QByteArray secret(octets, static_cast<qsizetype>(taille));
    secret_value_unref(valeur);
    return secret;
}

void Trousseau::ecrire(const QString& compte, const QByteArray& secret, const QString& libelle) const
{
    const Attributs item = attributs(service_, &compte);
    SecretValue* valeur = secret_value_new(secret.constData(), secret.size(), "application/octet-stream");
    GError* erreur = nullptr;
    // An item with the same attributes in the default collection is replaced in place.
    const gboolean ecrit = secret_password_storev_binary_sync(
        &schema, item.get(), SECRET_COLLECTION_DEFAULT, libelle.toUtf8().constData(), valeur, nullptr, &erreur);
    secret_value_unref(valeur);
    echouerSi(erreur);
    if (!ecrit)
        throw ErreurDeTrousseau{ErreurDeTrousseau::Cause::verrouille, {}};
}

bool Trousseau::effacer(const QString& compte) const
{
    const Attributs recherche = attributs(service_, &compte);
    GError* erreur = nullptr;
    const gboolean efface = secret_password_clearv_sync(&schema, recherche.get(), nullptr, &erreur);
    echouerSi(erreur);
    return efface;
}

bool Trousseau::toutEffacer() const
{
    const Attributs recherche = attributs(service_, nullptr);
    GError* erreur = nullptr;
    const gboolean efface = secret_password_clearv_sync(&schema, recherche.get(), nullptr, &erreur);
    echouerSi(erreur);
    return efface;
}

void Trousseau::deverrouiller() const
{
    GError* erreur = nullptr;
    const Possede<SecretService> secrets(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &erreur));
    echouerSi(erreur);
    const Possede<SecretCollection> collection(secret_collection_for_alias_sync(
        secrets.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &erreur));
    echouerSi(erreur);
    // Without a default collection, the first write makes one (and asks for its password).
    if (!collection || !secret_collection_get_locked(collection.get()))
        return;
    GList* objets = g_list_append(nullptr, collection.get());
    GList* deverrouilles = nullptr;
    const gint nombre = secret_service_unlock_sync(secrets.get(), objets, nullptr, &deverrouilles, &erreur);
    g_list_free(objets);
    g_list_free_full(deverrouilles, g_object_unref);
    echouerSi(erreur);
    // The prompt was dismissed, or none could be shown.
    if (nombre < 1)
        throw ErreurDeTrousseau{ErreurDeTrousseau::Cause::verrouille, {}};
}
