// The page's offline copy: a service worker keeps this build's files, so
// that after one visit the page starts with no network. A new build's worker
// fills its own cache beside the old one and waits; once this page has all
// its files, it is told to take over, so the next visit is wholly the new
// build and a running page is never served half of another. newBuildReady
// is called when a new build has taken over from the one this page runs.
export async function keepPageOffline(newBuildReady) {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) {
        return;
    }
    let registration;
    try {
        registration = await navigator.serviceWorker.register('service-worker.js');
    } catch {
        return;  // the page still works, only not offline (a private window, say)
    }
    // A worker of a new build, waiting already or still installing.
    const follow = (worker) => {
        if (!worker) {
            return;
        }
        worker.addEventListener('statechange', () => {
            if (worker.state === 'installed') {
                worker.postMessage('take-over');
            } else if (worker.state === 'activated' && navigator.serviceWorker.controller) {
                newBuildReady();
            }
        });
        if (worker.state === 'installed') {
            worker.postMessage('take-over');
        }
    };
    follow(registration.waiting);
    registration.addEventListener('updatefound', () => follow(registration.installing));
}
