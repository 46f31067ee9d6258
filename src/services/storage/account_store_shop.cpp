/*
 * Runs the economy of an account: what it holds, buys and uses up, the data on its items and its
 * advert rewards. A change runs its steps in one Transaction, where a refused step throws Undo
 * with an outcome that becomes the method's result. Purchase on PostgreSQL is the exception: it
 * hands the work to the database function zentrox_purchase and reads the outcome from its row or
 * its error text. Purchases, custom data and adverts share store::Charge and store::Credit for
 * moving currency.
 */
#include "services/storage/account_store.h"
#include "services/storage/account_store_transaction.h"

// The inventory: currencies, items and their uses, purchases, unit data and advert rewards.
namespace zentrox::services {

using store::Undo;

InventoryResult AccountStore::Inventory(const std::string& id) {
    return Read([&](SqlConnection& db) {
        InventoryResult result;
        for (const SqlRow& row : db.Run("SELECT code, amount FROM currencies WHERE account_id = $1", {id})) {
            result.virtualCurrency.emplace_back(AsText(row[0]), static_cast<int32_t>(AsInt(row[1])));
        }
        // The currencies named on the account's row hold their starting amounts until they first change and get
        // rows of their own.
        const auto account = db.Run("SELECT starting_currencies FROM accounts WHERE id = $1", {id});
        for (auto& [code, amount] : store::StartingAmounts(account.empty() ? SqlValue(nullptr) : account[0][0])) {
            // A row wins over a starting amount: with 40 gold in a row and a starting 100, the
            // result holds 40 only. A starting currency without a row is added as it stands.
            if (std::ranges::find(result.virtualCurrency, code, &std::pair<std::string, int32_t>::first) ==
                result.virtualCurrency.end()) {
                result.virtualCurrency.emplace_back(std::move(code), static_cast<int32_t>(amount));
            }
        }
        std::ranges::sort(result.virtualCurrency);
        for (const SqlRow& row :
             db.Run("SELECT instance_id, item_id, item_class, display_name, uses FROM items WHERE account_id = $1 "
                    "ORDER BY created, instance_id",
                    {id})) {
            ItemInstance& item = result.inventory.emplace_back();
            item.itemInstanceId = AsText(row[0]);
            item.itemId = AsText(row[1]);
            item.itemClass = AsText(row[2]);
            item.displayName = AsText(row[3]);
            if (const auto uses = AsOptionalInt(row[4])) {
                item.remainingUses = static_cast<int32_t>(*uses);
            }
        }
        for (const SqlRow& row : db.Run("SELECT d.instance_id, d.data_key, d.value FROM item_data d "
                                        "JOIN items i ON i.instance_id = d.instance_id WHERE i.account_id = $1",
                                        {id})) {
            const auto item = std::ranges::find(result.inventory, AsText(row[0]), &ItemInstance::itemInstanceId);
            if (item != result.inventory.end()) {
                item->customData[AsText(row[1])] = AsText(row[2]);
            }
        }
        return result;
    });
}

namespace {

/// Throws the outcome of a gated reward that the account's earlier rewards do not allow yet.
void CheckGate(SqlConnection& db, const std::string& id, const ItemGrant& grant, int64_t now) {
    // The update that changes nothing holds the account until the end, so that two rewards claimed at once are
    // checked one after the other.
    db.Run("UPDATE accounts SET created = created WHERE id = $1", {id});
    if (grant.unique &&
        !db.Run("SELECT instance_id FROM items WHERE account_id = $1 AND stack_key = $2", {id, grant.itemId}).empty()) {
        throw Undo{StoreOutcome::AlreadyOwned};
    }
    const auto last =
        db.Run("SELECT MAX(created) FROM items WHERE account_id = $1 AND item_class = $2", {id, grant.itemClass});
    // MAX gives null when the account has no item of this class, and then no wait applies. With a
    // spacing of 60 and the last reward at 1000, a claim at 1059 is too soon (1000 > 999) and one
    // at 1060 passes.
    if (const auto at = AsOptionalInt(last.at(0)[0]); at && *at > now - grant.gate->spacingSeconds) {
        throw Undo{StoreOutcome::TooSoon};
    }
    if (grant.gate->after.empty()) {
        return;
    }
    std::string sql = "SELECT item_id FROM items WHERE account_id = $1 AND item_id IN (";
    std::vector<SqlValue> values = {id};
    for (const std::string& item : grant.gate->after) {
        // The account id is already in values, so the first item becomes $2 and the next $3: the
        // placeholders stay in step with the positions in values.
        sql += values.size() == 1 ? "$" : ", $";
        sql += std::to_string(values.size() + 1);
        values.emplace_back(item);
    }
    // One owned item of the list is enough; the items in after are alternatives, not a chain to
    // complete.
    if (db.Run(sql + ") LIMIT 1", values).empty()) {
        throw Undo{StoreOutcome::OutOfOrder};
    }
}

}  // namespace

namespace {

/// A text array of PostgreSQL, each element quoted.
std::string TextArray(const std::vector<std::string>& elements) {
    // Elements x,y and z give {"x,y","z"}, and no elements give {}. The quotes keep a comma or
    // brace inside an element from being read as array syntax, and the backslashes do the same for
    // a quote or backslash.
    std::string out = "{";
    for (const std::string& element : elements) {
        out += out.size() == 1 ? "\"" : ",\"";
        for (const char c : element) {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

/// The outcome that the purchase function raised by its name, if the failure is one.
std::optional<StoreOutcome> RaisedOutcome(const StorageError& error) {
    constexpr std::pair<std::string_view, StoreOutcome> kOutcomes[] = {
        {"NotFound", StoreOutcome::NotFound},         {"InsufficientFunds", StoreOutcome::InsufficientFunds},
        {"AlreadyOwned", StoreOutcome::AlreadyOwned}, {"TooSoon", StoreOutcome::TooSoon},
        {"OutOfOrder", StoreOutcome::OutOfOrder},
    };
    const std::string_view what = error.what();
    // Without this marker the failure is of another kind, and the caller decides whether to retry
    // or rethrow it.
    if (what.find("[ZX001]") == std::string_view::npos) {
        return std::nullopt;
    }
    for (const auto& [name, outcome] : kOutcomes) {
        // The name must follow the error prefix directly, with its two spaces, so a name that
        // appears elsewhere in the message is not taken for the outcome.
        if (what.find("ERROR:  " + std::string(name)) != std::string_view::npos) {
            return outcome;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string AccountStore::NewInstanceId(const std::string& randomId) {
    return _postgres ? randomId : TimeOrderedId(randomId, _instanceIds);
}

// Without PostgreSQL the steps run in a fixed order: claim the request id, check the gate, charge,
// insert the item, credit its currency, record the answer. A later refusal undoes the earlier
// steps, the claim included, so a refused purchase can be sent again with the same requestId. An
// empty requestId turns off the protection against repeats.
StoreOutcome AccountStore::Purchase(const std::string& id, const std::string& currency, int32_t price,
                                    const ItemGrant& grant, const std::string& newInstanceId, int64_t now,
                                    ItemInstance& granted, const std::string& requestId) {
    if (_postgres) {
        return PurchaseInOneCall(id, currency, price, grant, newInstanceId, now, granted, requestId);
    }
    return Transaction([&](SqlConnection& db) {
        // The id is claimed first: a repeat that runs alongside waits here for the first to end, and then finds it.
        if (!requestId.empty() &&
            db.Run("INSERT INTO purchase_requests (account_id, request_id, item_id, created) VALUES ($1, $2, $3, $4) "
                   "ON CONFLICT (account_id, request_id) DO NOTHING RETURNING request_id",
                   {id, requestId, grant.itemId, now})
                .empty()) {
            const auto first = db.Run(
                "SELECT item_id, instance_id, item_class, display_name, uses FROM purchase_requests "
                "WHERE account_id = $1 AND request_id = $2",
                {id, requestId});
            if (first.empty() || AsText(first[0][0]) != grant.itemId) {
                throw Undo{StoreOutcome::RequestReused};
            }
            // A repeat gets the answer recorded by the first purchase, without a new charge. The
            // uses are those of that time: if 5 were recorded and 2 consumed since, the repeat
            // still reports 5.
            granted = ItemInstance{.itemId = grant.itemId,
                                   .itemClass = AsText(first[0][2]),
                                   .itemInstanceId = AsText(first[0][1]),
                                   .displayName = AsText(first[0][3])};
            if (const auto remaining = AsOptionalInt(first[0][4])) {
                granted.remainingUses = static_cast<int32_t>(*remaining);
            }
            return StoreOutcome::Ok;
        }
        if (grant.gate) {
            CheckGate(db, id, grant, now);
        }
        if (const StoreOutcome charged = store::Charge(db, id, currency, price); charged != StoreOutcome::Ok) {
            throw Undo{charged};
        }
        // Rows meet in ON CONFLICT only through stack_key. A null key does not conflict with
        // another null, so a plain item can be bought many times, each as its own row.
        const SqlValue stackKey = grant.stacks || grant.unique ? SqlValue(grant.itemId) : SqlValue(nullptr);
        const SqlValue uses = grant.uses ? SqlValue(int64_t{*grant.uses}) : SqlValue(nullptr);
        // A stacking grant adds to the row already held: 3 uses and a grant of 5 give 8, and a
        // null counts as 0. RETURNING then gives the id of the held row, and newInstanceId goes
        // unused. When both flags are set, stacking takes precedence.
        const auto rows =
            grant.stacks
                ? db.Run(
                      "INSERT INTO items (instance_id, account_id, item_id, item_class, display_name, uses, "
                      "stack_key, created) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
                      "ON CONFLICT (account_id, stack_key) DO UPDATE SET uses = COALESCE(items.uses, 0) + "
                      "COALESCE(excluded.uses, 0) RETURNING instance_id, uses",
                      {newInstanceId, id, grant.itemId, grant.itemClass, grant.displayName, uses, stackKey, now})
                : db.Run(
                      "INSERT INTO items (instance_id, account_id, item_id, item_class, display_name, uses, "
                      "stack_key, created) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
                      "ON CONFLICT (account_id, stack_key) DO NOTHING RETURNING instance_id, uses",
                      {newInstanceId, id, grant.itemId, grant.itemClass, grant.displayName, uses, stackKey, now});
        // Only the DO NOTHING branch can return no row: the unique item is already there. Undo
        // takes back the charge made above.
        if (rows.empty()) {
            throw Undo{StoreOutcome::AlreadyOwned};
        }
        for (const auto& [code, amount] : grant.currency) {
            store::Credit(db, id, code, amount);
        }
        granted = ItemInstance{.itemId = grant.itemId,
                               .itemClass = grant.itemClass,
                               .itemInstanceId = AsText(rows[0][0]),
                               .displayName = grant.displayName};
        if (const auto remaining = AsOptionalInt(rows[0][1])) {
            granted.remainingUses = static_cast<int32_t>(*remaining);
        }
        // Fills in the row claimed at the start, which held no instance until now; a repeat reads
        // its answer from these columns.
        if (!requestId.empty()) {
            db.Run(
                "UPDATE purchase_requests SET instance_id = $3, item_class = $4, display_name = $5, uses = $6 "
                "WHERE account_id = $1 AND request_id = $2",
                {id, requestId, granted.itemInstanceId, granted.itemClass, granted.displayName,
                 granted.remainingUses ? SqlValue(int64_t{*granted.remainingUses}) : SqlValue(nullptr)});
        }
        return StoreOutcome::Ok;
    });
}

StoreOutcome AccountStore::PurchaseInOneCall(const std::string& id, const std::string& currency, int32_t price,
                                             const ItemGrant& grant, const std::string& newInstanceId, int64_t now,
                                             ItemInstance& granted, const std::string& requestId) {
    std::vector<std::string> codes;
    // The codes and amounts run in parallel, element for element, so both are filled in the same
    // pass. Numbers need no quotes: 100 and 250 give {100,250}.
    std::string amounts = "{";
    for (const auto& [code, amount] : grant.currency) {
        codes.push_back(code);
        amounts += (amounts.size() == 1 ? "" : ",") + std::to_string(amount);
    }
    // The order is that of $1 to $17 in the call below. Flags travel as 0 or 1, and a grant
    // without a gate sends 0, a spacing of 0 and an empty array. Built outside the loop, the
    // values are the same on every attempt.
    const std::vector<SqlValue> values = {
        id,
        requestId,
        grant.itemId,
        grant.itemClass,
        grant.displayName,
        grant.uses ? SqlValue(int64_t{*grant.uses}) : SqlValue(nullptr),
        int64_t{grant.stacks ? 1 : 0},
        int64_t{grant.unique ? 1 : 0},
        newInstanceId,
        now,
        currency,
        int64_t{price},
        int64_t{grant.gate ? 1 : 0},
        grant.gate ? grant.gate->spacingSeconds : int64_t{0},
        TextArray(grant.gate ? grant.gate->after : std::vector<std::string>{}),
        TextArray(codes),
        amounts + "}",
    };
    return Write([&](SqlConnection& db) {
        // Attempts 0 to 8 make nine tries at most; the failure of the ninth is passed on.
        for (int attempt = 0;; ++attempt) {
            try {
                // One statement is one transaction: an outcome but Ok fails it, which undoes all of it.
                const auto rows = db.Run(
                    "SELECT * FROM zentrox_purchase($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, "
                    "$15, $16, $17)",
                    values);
                if (AsText(rows.at(0)[0]) != "Ok") {
                    return StoreOutcome::RequestReused;
                }
                granted = ItemInstance{.itemId = grant.itemId,
                                       .itemClass = AsText(rows[0][2]),
                                       .itemInstanceId = AsText(rows[0][1]),
                                       .displayName = AsText(rows[0][3])};
                if (const auto remaining = AsOptionalInt(rows[0][4])) {
                    granted.remainingUses = static_cast<int32_t>(*remaining);
                }
                return StoreOutcome::Ok;
            } catch (const StorageError& error) {
                // Looked at before the retry test, because a raised refusal is a final answer.
                if (const auto outcome = RaisedOutcome(error)) {
                    return *outcome;
                }
                if (attempt >= 8 || !db.IsRetryable(error)) {
                    throw;
                }
            }
        }
    });
}

// Writes remaining only on success. With 3 uses left, a count of 2 leaves 1, a count of 3 leaves 0
// and removes the item, and a count of 4 matches no row and changes nothing.
StoreOutcome AccountStore::Consume(const std::string& id, const std::string& instanceId, int32_t count,
                                   int32_t& remaining) {
    return Transaction([&](SqlConnection& db) {
        // One statement takes the uses or takes nothing: two uses that race never both see the last one. An instance
        // without a use count is used up by one consumption.
        const auto taken = db.Run(
            "UPDATE items SET uses = COALESCE(uses, 1) - $3 WHERE instance_id = $1 AND account_id = $2 "
            "AND COALESCE(uses, 1) >= $3 AND (stack_key IS NULL OR uses IS NOT NULL) RETURNING uses",
            {instanceId, id, int64_t{count}});
        if (taken.empty()) {
            // The empty result does not say why, so the row is read again to tell a missing or
            // foreign instance from one that cannot be used.
            const auto owned = db.Run("SELECT uses, stack_key FROM items WHERE instance_id = $1 AND account_id = $2",
                                      {instanceId, id});
            if (owned.empty()) {
                throw Undo{StoreOutcome::NotFound};
            }
            // A stack key with no use count marks an item owned for good, which the update above
            // excludes; otherwise COALESCE would treat it as having one use and consume it.
            const bool keptForGood =
                !AsOptionalInt(owned[0][0]) && !std::holds_alternative<std::nullptr_t>(owned[0][1]);
            throw Undo{keptForGood ? StoreOutcome::AlreadyOwned : StoreOutcome::NoUsesLeft};
        }
        remaining = static_cast<int32_t>(AsInt(taken[0][0]));
        if (remaining == 0) {
            db.Run("DELETE FROM item_data WHERE instance_id = $1", {instanceId});
            db.Run("DELETE FROM items WHERE instance_id = $1", {instanceId});
        }
        return StoreOutcome::Ok;
    });
}

// The charge and the new values are written together or not at all. When given, check decides from
// the item's class and its stored data: no outcome lets the update go on, Ok ends it as a success
// with nothing charged or written, and another outcome refuses it.
StoreOutcome AccountStore::UpdateCustomData(const std::string& id, const std::string& instanceId,
                                            const std::map<std::string, std::string>& data, const std::string& currency,
                                            int32_t charge, const CustomDataCheck& check) {
    return Transaction([&](SqlConnection& db) {
        // The update that changes nothing holds the instance until the end, so that two uploads for one unit are
        // checked and charged one after the other, and a use cannot remove it in between.
        const auto held =
            db.Run("UPDATE items SET created = created WHERE instance_id = $1 AND account_id = $2 RETURNING item_class",
                   {instanceId, id});
        if (held.empty()) {
            throw Undo{StoreOutcome::NotFound};
        }
        if (check) {
            std::map<std::string, StoredCustomData> stored;
            for (const SqlRow& row :
                 db.Run("SELECT data_key, value, charged FROM item_data WHERE instance_id = $1", {instanceId})) {
                // A null stays apart from 0: check can tell a row without a recorded charge from
                // one written free.
                const auto charged = AsOptionalInt(row[2]);
                stored[AsText(row[0])] = {
                    .value = AsText(row[1]),
                    .charged = charged ? std::optional(static_cast<int32_t>(*charged)) : std::nullopt};
            }
            if (const auto outcome = check(AsText(held[0][0]), stored)) {
                if (*outcome == StoreOutcome::Ok) {
                    return StoreOutcome::Ok;
                }
                throw Undo{*outcome};
            }
        }
        // A currency that the account does not hold cannot pay either.
        if (charge > 0 && store::Charge(db, id, currency, charge) != StoreOutcome::Ok) {
            throw Undo{StoreOutcome::InsufficientFunds};
        }
        // Each key records the whole charge, not a share: two keys written for 50 both store 50.
        // Keys missing from data keep their old rows.
        for (const auto& [key, value] : data) {
            db.Run(
                "INSERT INTO item_data (instance_id, data_key, value, charged) VALUES ($1, $2, $3, $4) "
                "ON CONFLICT (instance_id, data_key) DO UPDATE SET value = excluded.value, charged = excluded.charged",
                {instanceId, key, value, int64_t{charge}});
        }
        return StoreOutcome::Ok;
    });
}

// Counts the view first and checks after, so racing claims each see their own number. With a limit
// of 3, the third claim gets 3 and is rewarded; the fourth gets 4, is refused, and Undo leaves the
// count at 3.
StoreOutcome AccountStore::ClaimAdView(const std::string& id, const std::string& placementId, int64_t period,
                                       int32_t limit, const std::map<std::string, int32_t>& reward) {
    return Transaction([&](SqlConnection& db) {
        const auto rows = db.Run(
            "INSERT INTO ad_views (account_id, placement_id, period_start, views) VALUES ($1, $2, $3, 1) "
            "ON CONFLICT (account_id, placement_id, period_start) DO UPDATE SET views = ad_views.views + 1 "
            "RETURNING views",
            {id, placementId, period});
        if (AsInt(rows.at(0)[0]) > limit) {
            throw Undo{StoreOutcome::LimitReached};
        }
        for (const auto& [code, amount] : reward) {
            store::Credit(db, id, code, amount);
        }
        // Only earlier periods of this placement are removed; the current row must stay, as it
        // carries the count for the next claim.
        db.Run("DELETE FROM ad_views WHERE account_id = $1 AND placement_id = $2 AND period_start < $3",
               {id, placementId, period});
        return StoreOutcome::Ok;
    });
}

int32_t AccountStore::AdViews(const std::string& id, const std::string& placementId, int64_t period) {
    const auto rows = Read([&](SqlConnection& db) {
        return db.Run("SELECT views FROM ad_views WHERE account_id = $1 AND placement_id = $2 AND period_start = $3",
                      {id, placementId, period});
    });
    // No row means that no view has been counted in this period.
    return rows.empty() ? 0 : static_cast<int32_t>(AsInt(rows[0][0]));
}

// A currency with no held amount reads as 0, the same as one spent to nothing.
int32_t AccountStore::Balance(const std::string& id, const std::string& currency) {
    return static_cast<int32_t>(
        Read([&](SqlConnection& db) { return store::HeldAmount(db, id, currency); }).value_or(0));
}

}  // namespace zentrox::services
