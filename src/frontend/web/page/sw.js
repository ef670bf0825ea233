// The game's service worker: keeps the game's own files (put in its cache when it installs) and
// the pictures (as they are first shown), so the game starts and plays without a network
// after the first visit; and gives every answer the cross-origin isolation headers threads
// need, so the folder works on any static host.
'use strict';
var CACHE = 'brainvale-@BV_SITE_VERSION@';
var GAME_FILES = [@BV_SITE_FILES@];
var PICTURES = 'brainvale-pictures';  // kept across versions: a picture's address names it

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(GAME_FILES); })
                    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n !== CACHE && n !== PICTURES; })
                            .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

function isolated(response) {
  if (!response || response.status === 0 || response.type === 'opaque') return response;
  var headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers: headers });
}

// Cached first; what is not cached comes from the network, and pictures are kept once fetched.
function answer(request) {
  var url = new URL(request.url);
  var picture = url.pathname.indexOf('/pictures/') >= 0;
  var key = request.mode === 'navigate' ? new URL('./', self.registration.scope).href : request;
  return caches.match(key, { ignoreSearch: request.mode === 'navigate' }).then(function (hit) {
    if (hit) return hit;
    return fetch(request).then(function (response) {
      if (picture && response.ok) {
        var copy = response.clone();
        caches.open(PICTURES).then(function (cache) { cache.put(request, copy); });
      }
      return response;
    });
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  var url = new URL(request.url);
  // The host's settings are asked for each start, never kept; other origins and the game
  // service's requests pass as they are.
  if (request.method !== 'GET' || url.origin !== self.location.origin || url.pathname.endsWith('/web-settings.json') ||
      url.pathname.indexOf('/api/') >= 0) return;
  event.respondWith(answer(request).then(isolated));
});
