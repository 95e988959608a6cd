// The account server's dashboard path written the way a Node team would: Express and better-sqlite3,
// one process. bench/account/run.sh measures it beside ludo-account-server on the same SQLite file,
// each pinned to one core. It makes the same checks in the same order as the server:
//   - the "SecretKey" header, compared in constant time (401);
//   - the path and method (404, 405); the query: exactly the key "userid" (400);
//   - "Authorization: Bearer <token>": the token's BLAKE2b-256 digest looked up in memory first (a
//     checked session is kept for at most 30 s and never past its expiry), else in the sessions table
//     (401 when unknown or expired); the member named by "userid" must be the session's (401);
//   - then one read transaction with the dashboard's four queries, the answer built with the same keys
//     in the same order.
//   node server.js --db PATH --secret-file FILE [--port-file FILE] [--port N]
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const express = require('express');
const Database = require('better-sqlite3');
const sodium = require('sodium-native');

function arg(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const dbPath = arg('--db');
const secret = Buffer.from(fs.readFileSync(arg('--secret-file'), 'utf8').split('\n')[0].trim());
const portFile = arg('--port-file', '');
const SESSION_CACHE_SECONDS = 30;

const db = new Database(dbPath, { fileMustExist: true });
db.pragma('journal_mode = WAL');
db.pragma('foreign_keys = ON');

const sessionQuery = db.prepare(
  'SELECT m.id, m.login_id, m.name, m.active, s.expires_at FROM sessions s ' +
  'JOIN members m ON m.id = s.member_id WHERE s.token_hash = ? AND s.expires_at > ?');
// The dashboard in one statement, the server's own: the member's row, the ledger sums and the two
// team counts.
const dashboardQuery = db.prepare(
  'SELECT m.login_id, m.username, m.email, m.mobile, m.joined_at, m.plan_name, m.package_amount, ' +
  'm.activated_at, m.active, ' +
  "COALESCE(SUM(CASE WHEN l.kind = 'level_income' THEN l.amount ELSE 0 END), 0) AS level_income, " +
  "COALESCE(SUM(CASE WHEN l.kind IN ('withdrawal', 'withdrawal_refund') THEN l.amount ELSE 0 END), 0) AS withdrawn, " +
  'COALESCE(SUM(l.amount), 0) AS net, ' +
  '(SELECT COUNT(*) FROM upline WHERE ancestor_id = @id) AS team, ' +
  '(SELECT COUNT(*) FROM members WHERE sponsor_id = @id) AS direct ' +
  'FROM members m LEFT JOIN ledger l ON l.member_id = m.id WHERE m.id = @id GROUP BY m.id');

// Read transactions, as the server runs them (BEGIN ... COMMIT).
const readSession = db.transaction((digest, now) => sessionQuery.get(digest, now));
const readDashboard = db.transaction((id) => dashboardQuery.get({ id }));

const sessions = new Map();  // digest -> { member, until }

function nowSeconds() { return Math.floor(Date.now() / 1000); }

function secretEquals(a, b) {
  return a.length === b.length && (a.length === 0 || crypto.timingSafeEqual(a, b));
}

function tokenDigest(token) {
  const out = Buffer.alloc(32);
  sodium.crypto_generichash(out, Buffer.from(token));
  return out.toString('hex');
}

function authenticate(token) {
  if (token.length === 0 || token.length > 256) return null;
  const digest = tokenDigest(token);
  const now = nowSeconds();
  const hit = sessions.get(digest);
  if (hit) {
    if (now < hit.until) return hit.member;
    sessions.delete(digest);
  }
  const row = readSession(digest, now);
  if (!row) return null;
  const member = { id: row.id, loginId: row.login_id, name: row.name, active: row.active !== 0 };
  const until = Math.min(row.expires_at, now + SESSION_CACHE_SECONDS);
  if (until > now) sessions.set(digest, { member, until });
  return member;
}

function money(paise) {
  const negative = paise < 0;
  const abs = Math.abs(paise);
  const cents = String(abs % 100).padStart(2, '0');
  return (negative ? '-' : '') + String(Math.floor(abs / 100)) + '.' + cents;
}

function text(res, status, body) {
  res.status(status).type('text/plain; charset=utf-8').send(body);
}

function json(res, body) {
  res.set('Cache-Control', 'no-store');
  res.type('application/json; charset=utf-8').send(JSON.stringify(body));
}

const app = express();
app.disable('x-powered-by');
app.disable('etag');
app.set('query parser', 'simple');

app.use((req, res, next) => {
  if (!secretEquals(Buffer.from(req.get('SecretKey') || ''), secret)) {
    return text(res, 401, 'Missing or wrong SecretKey');
  }
  next();
});

app.all('/health', (req, res) => {
  if (req.method !== 'GET') return text(res.set('Allow', 'GET'), 405, 'Method not allowed');
  json(res, { status: 'ok' });
});

app.all('/api/Dashboard/Details', (req, res) => {
  if (req.method !== 'GET') return text(res.set('Allow', 'GET'), 405, 'Method not allowed');
  const keys = Object.keys(req.query);
  if (keys.length !== 1 || keys[0] !== 'userid' || typeof req.query.userid !== 'string') {
    return text(res, 400, 'The query must carry exactly the key userid');
  }
  const auth = req.get('Authorization') || '';
  if (!auth.startsWith('Bearer ')) return text(res, 401, 'Missing Authorization: Bearer token');
  const member = authenticate(auth.slice(7));
  if (!member) return text(res, 401, 'The session token is unknown or expired');
  if (!secretEquals(Buffer.from(req.query.userid), Buffer.from(member.loginId))) {
    return text(res, 401, 'The session token belongs to another member');
  }
  const m = readDashboard(member.id);
  json(res, {
    income: {
      LevelIncome: money(m.level_income),
      WithdrawIncome: money(-m.withdrawn),
      NetIncome: money(m.net),
      TotalIncome: money(m.level_income),
      TotalTeam: String(m.team),
      TotalDirect: String(m.direct),
      hreferral: '',
      UserID: m.login_id,
      Username: m.username,
      Email: m.email,
      Mobile: m.mobile,
      DOJ: m.joined_at,
      PackageName: m.plan_name,
      PackageAmount: money(m.package_amount),
      DateofActivate: m.activated_at,
      IDType: m.active ? 'Paid' : 'Free',
    },
  });
});

app.use((req, res) => text(res, 404, 'No such path'));

const server = app.listen(Number(arg('--port', '0')), '127.0.0.1', () => {
  const port = server.address().port;
  if (portFile) {
    fs.writeFileSync(portFile + '.tmp', port + '\n');
    fs.renameSync(portFile + '.tmp', portFile);
  }
});
server.keepAliveTimeout = 30000;
for (const sig of ['SIGTERM', 'SIGINT']) process.on(sig, () => { server.close(); db.close(); process.exit(0); });
