// The page's cases (page_cases.mjs) in chromium.
import {pageSuite} from './page_cases.mjs';

pageSuite('chromium');
